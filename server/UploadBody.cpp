#include "UploadBody.h"

#include <httplib.h>

#include <algorithm>
#include <set>

#include "ReceivedFile.h"

namespace jardin::server {

namespace {

constexpr const char* kTooLargeText = "El cuerpo de la solicitud es demasiado grande";
constexpr const char* kIncompleteText = "El cuerpo de la solicitud no llegó completo";

const Parameter* declared(const OperationDeclaration& declaration, const std::string& name) {
    const auto found = std::find_if(declaration.fields.begin(), declaration.fields.end(),
                                    [&](const Parameter& field) { return field.name == name; });
    return found == declaration.fields.end() ? nullptr : &*found;
}

}  // namespace

std::optional<Refusal> receiveUploadBody(const httplib::Request& request,
                                         const httplib::ContentReader& reader,
                                         const OperationDeclaration& declaration,
                                         const std::filesystem::path& folder,
                                         const UploadAllowance& allowance,
                                         const ServerLimits& limits, ReceivedFiles& files) {
    // The library hands over a request of its own, not a constant; the operations read its form.
    auto& target = const_cast<httplib::Request&>(request);
    // Once refused, the rest of the body is read and dropped, so that the sender, still sending,
    // reads the answer rather than a reset connection.
    std::optional<Refusal> refused;
    httplib::MultipartFormData* part = nullptr;
    ReceivedFile* file = nullptr;
    const auto refuse = [&](int status, std::string message) {
        if (!refused)
            refused = Refusal{status, std::move(message)};
        part = nullptr;
        file = nullptr;
        files.clear();
        return true;
    };
    if (!request.is_multipart_form_data()) {
        const bool read = reader([&](const char* data, std::size_t size) {
            if (refused)
                return true;
            if (target.body.size() + size > limits.maxFieldFormBytes)
                return refuse(413, kTooLargeText);
            target.body.append(data, size);
            return true;
        });
        return refused ? refused
               : read  ? std::nullopt
                       : std::optional(Refusal{400, kIncompleteText});
    }

    std::set<std::string> seen;
    std::size_t formBytes = 0;
    std::uint64_t fileBytes = 0;
    const bool read = reader(
        [&](const httplib::MultipartFormData& head) {
            if (refused)
                return true;
            const Parameter* field = declared(declaration, head.name);
            if (field == nullptr)
                return refuse(400, "Esta operación no admite el campo " + head.name);
            if (!seen.insert(head.name).second)
                return refuse(400, "Se repite el campo " + head.name);
            formBytes += head.name.size() + head.filename.size() + head.content_type.size();
            if (formBytes > limits.maxFormBytes)
                return refuse(413, kTooLargeText);
            part = &target.files.emplace(head.name, head)->second;
            file = nullptr;
            if (field->value == Value::File && !head.filename.empty()) {
                try {
                    files.emplace_back(head.name, std::make_unique<ReceivedFile>(folder));
                } catch (const std::exception&) {
                    return refuse(500, "No se pudo guardar el archivo");
                }
                file = files.back().second.get();
            }
            return true;
        },
        [&](const char* data, std::size_t size) {
            if (refused)
                return true;
            if (file == nullptr) {
                formBytes += size;
                if (formBytes > limits.maxFormBytes)
                    return refuse(413, kTooLargeText);
                part->content.append(data, size);
                return true;
            }
            fileBytes += size;
            if (file->size() + size > limits.maxAttachmentBytes)
                return refuse(413, "El archivo es demasiado grande");
            if (fileBytes > allowance.bytes)
                return refuse(413, allowance.refusalText);
            if (!file->append(data, size))
                return refuse(507, "No hay espacio para guardar el archivo");
            return true;
        });
    return refused ? refused : read ? std::nullopt : std::optional(Refusal{400, kIncompleteText});
}

void dropUploadBody(const httplib::Request& request, const httplib::ContentReader& reader) {
    const auto drop = [](const char*, std::size_t) { return true; };
    if (request.is_multipart_form_data())
        reader([](const httplib::MultipartFormData&) { return true; }, drop);
    else
        reader(drop);
}

}  // namespace jardin::server
