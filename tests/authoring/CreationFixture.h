#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "DemoAccounts.h"
#include "DemoBackend.h"
#include "ScriptedFilePicker.h"
#include "TestPlatform.h"
#include "audience/ReceiverObject.h"
#include "audience/ReceiversList.h"
#include "authoring/AttachFileInPostManagement.h"
#include "authoring/CreateConversationManager.h"
#include "authoring/CreateEventManager.h"
#include "authoring/CreateParentPostManager.h"
#include "authoring/CreatePostManager.h"
#include "authoring/MobileAttachFile.h"
#include "runtime/view/Animator.h"
#include "runtime/view/Button.h"
#include "runtime/view/Container.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextInput.h"
#include "runtime/view/TextLabel.h"
#include "services/Call.h"
#include "ui/AlertPanel.h"

namespace jardin::test {

// What every creation form has: an alert panel, an attachment area in the screen's mode, the
// selected receivers list and a create button with its confirmation label.
struct FormParts {
    // The view parts come before the components that are given their addresses. Members are built
    // in this order and destroyed in reverse, so no component outlives a part it points at; keep
    // that when adding one.
    ViewObject root;
    Container files;
    ViewObject popUp;
    AttachFileInPostManagement mode;
    MobileAttachFile area;
    TextLabel alertText;
    Animator alertAnimator;
    AlertPanel alert;
    Container chosen;
    ReceiversList selected;
    Button create;
    TextLabel created;

    explicit FormParts(AttachFileInPostManagement::AttachType type) {
        popUp.setActive(false);
        created.setActive(false);
        mode.setViewObject(&root);
        mode.setAttachType(type);
        area.setViewObject(&root);
        area.videoAllowed = true;
        area.setFileObjectsParent(&files);
        area.setSelectfileTypePopUp(&popUp);
        alert.setAlertPanelDescTMP(&alertText);
        alert.setPanelAnimator(&alertAnimator);
        selected.setReceiverElementsParent(&chosen);
        for (Component* c : std::initializer_list<Component*>{&mode, &area, &alert, &selected})
            c->complete();
    }
    void choose(const QString& key, const QString& value, qint32 id) {
        chosen.instantiate<ReceiverObject>()->InitReceiver(FilterData{key, value, id, {}});
    }
};

// The screens, bound as their scenes bind them.
template <typename Screen>
struct PostForm : FormParts {
    TextInput title;
    TextInput description;
    Screen screen;

    // One template serves the staff and the family screen because both take the same setters,
    // apart from the receivers list.
    PostForm() : FormParts(AttachFileInPostManagement::POST) {
        screen.setPostTitleTMP(&title);
        screen.setPostDescriptionTMP(&description);
        screen.setMobileAttachFile(&area);
        screen.setCreatePostButton(&create);
        screen.setPostCreatedMessageTMP(&created);
        screen.setAlertPanel(&alert);
        // The condition depends on the template parameter, so for the other screen this call is
        // discarded and never compiled. A plain if would demand the setter from both screens.
        if constexpr (std::is_same_v<Screen, CreatePostManager>)
            screen.setReceiversListSelected(&selected);
        create.setLabel(PostCreationScreen::kCreateLabel);
        screen.complete();
    }
};
using StaffForm = PostForm<CreatePostManager>;
using FamilyForm = PostForm<CreateParentPostManager>;

// The base is built in post mode, but this screen is handed neither the mode nor the attachment
// area.
struct EventForm : FormParts {
    TextInput title, description, date;
    TextLabel hint;
    Picture background;
    CreateEventManager screen;

    EventForm() : FormParts(AttachFileInPostManagement::POST) {
        screen.setEventTitleTMP(&title);
        screen.setEventDescriptionTMP(&description);
        screen.setEventDateTMP(&date);
        screen.setReceiversListSelected(&selected);
        screen.setCreateEventBtn(&create);
        screen.setPostCreatedTMP(&created);
        screen.setDateWarningTMP(&hint);
        screen.setDateInputBG(&background);
        // Two distinct picture names let a test tell from the background which state the date
        // input is in.
        screen.dateInputNormalBGSP = "normal";
        screen.dateInputWarningBGSP = "warning";
        screen.setAlertPanel(&alert);
        screen.complete();
    }
};

// The message mode is used here, and the screen receives both the mode and the area, unlike the
// other forms.
struct ConversationForm : FormParts {
    TextInput title, message;
    CreateConversationManager screen;

    ConversationForm() : FormParts(AttachFileInPostManagement::MESSAGE) {
        screen.setTitleMessage(&title);
        screen.setFirstMessageText(&message);
        screen.setReceiversListSelected(&selected);
        screen.setAttachManager(&mode);
        screen.setMobileAttachManager(&area);
        screen.setCreateMessageBtn(&create);
        screen.setMessageCreatedTMP(&created);
        screen.setAlertPanel(&alert);
        screen.complete();
    }
};

// Files written for picking, and the picker that hands them over.
struct PickedFiles {
    // Removes its directory when destroyed, so written paths stay readable as long as this object
    // lives.
    QTemporaryDir dir;
    // Writing a name again replaces the earlier content. The file is closed on return, so the
    // bytes are flushed before a picker reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // Succeeds when the number of entries grows past the count taken before the pick. Replacing
    // the one file of a message area is no growth, so this suits areas that keep several. The path
    // is queued first because the picker needs its answer ready when asked.
    static bool pick(TestPlatform& platform, MobileAttachFile& area, const QString& path) {
        const int before = area.instantiatedFileObjects().size();
        ScriptedFilePicker::install()->queue(path);
        area.SelectMediaFromGallery();
        return platform.waitFor([&] { return area.instantiatedFileObjects().size() > before; });
    }
};

// A one-pixel PNG.
inline QByteArray tinyPng() {
    return QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
        "1f15c4890000000d49444154789c6360f8ffff3f0005fe02fea7d6a4c90000000049454e44ae426082");
}

// The start of an MP4 clip (the box naming its brand), padded to `size` bytes: enough for the
// server, which keeps only files whose content is of a type the app sends.
inline QByteArray tinyMp4(qsizetype size = 64) {
    QByteArray clip = QByteArray::fromHex("000000186674797069736f6d0000020069736f6d69736f32");
    clip.resize(std::max(size, clip.size()), 'v');
    return clip;
}

// The data of a GET the signed-in user makes, as JSON (null when it failed).
inline nlohmann::json fetch(TestPlatform& platform, WebRequest request) {
    // Empty means no answer yet, while a JSON null means the request failed. The wait below
    // therefore ends on failure too.
    std::optional<nlohmann::json> out;
    Routines routines;
    // The lambda captures nothing and takes its state as parameters, since those live in the
    // coroutine frame. Captures would live in the temporary closure, which is gone once the
    // coroutine has first suspended.
    routines.start([](WebRequest request, std::optional<nlohmann::json>& out) -> Routine {
        const auto result = co_await call<nlohmann::json>(std::move(request));
        out = result.data() ? *result.data() : nlohmann::json();
    }(std::move(request), out));
    platform.waitFor([&] { return out.has_value(); });
    return out.value_or(nlohmann::json());
}

// The parts of a multipart body: name, file name (empty for text), content type, bytes.
struct BodyPart {
    QByteArray name, fileName, contentType, data;
};
inline QList<BodyPart> multipartParts(const QByteArray& contentTypeHeader, const QByteArray& body) {
    const int at = contentTypeHeader.indexOf("boundary=");
    // The boundary must be the last parameter, as everything after it is taken. A header ending in
    // boundary="abc" gives abc once the quotes are cut, and --abc as delimiter.
    QByteArray boundary = contentTypeHeader.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    QList<BodyPart> parts;
    qsizetype from = body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        if (body.mid(from, 2) == "--")
            break;
        from += 2;  // CRLF
        // The CRLF before a delimiter belongs to the delimiter, so searching for both keeps it out
        // of the part's data. A part with no delimiter after it is dropped.
        const qsizetype next = body.indexOf("\r\n" + delimiter, from);
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(from, next - from);
        const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
        const QByteArray head = chunk.left(headEnd);
        BodyPart part;
        part.data = chunk.mid(headEnd + 4);
        // Splitting on the line feed leaves a carriage return at the end of each line, which
        // trimming removes. Header names are compared in lower case, but values are cut from the
        // line as sent.
        for (const QByteArray& line : head.split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-type:"))
                part.contentType = l.mid(13).trimmed();
            if (l.toLower().startsWith("content-disposition:")) {
                auto value = [&](const QByteArray& key) {
                    // The first match wins, and filename=" also contains name=", so the name has
                    // to precede the file name in the header.
                    const qsizetype k = l.indexOf(key + "=\"");
                    if (k < 0)
                        return QByteArray();
                    const qsizetype s = k + key.size() + 2;
                    return l.mid(s, l.indexOf('"', s) - s);
                };
                part.name = value("name");
                part.fileName = value("filename");
            }
        }
        parts.append(part);
        // Skips just the CRLF, leaving the position on the delimiter, where the loop expects to
        // start.
        from = next + 2;
    }
    return parts;
}

}  // namespace jardin::test
