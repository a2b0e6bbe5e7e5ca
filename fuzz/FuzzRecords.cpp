// Envelope decoding of every record type the client reads from the backend. The first input byte
// picks the record type, the rest is the response body. A decoded envelope is also read the way
// the request task reads it and written back as JSON.

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "audience/FilterServiceData.h"
#include "audience/RemoteReceiversData.h"
#include "calendar/CalendarServiceData.h"
#include "content/Catalogs.h"
#include "gallery/GaleryThumbnailsData.h"
#include "matches/MatchsData.h"
#include "messaging/ConversationDetails.h"
#include "messaging/Conversations.h"
#include "messaging/Messages.h"
#include "notifications/NotificationsListResponse.h"
#include "notifications/NotificationsServiceResponse.h"
#include "profiles/CoursesData.h"
#include "profiles/ProfileData.h"
#include "services/Envelope.h"
#include "session/FirebaseRequest.h"
#include "session/LoginRecords.h"
#include "wall/PostDataServiceResponse.h"

namespace {

using namespace jardin;

// Every record type read from a response body; adding one is one line here.
using EnvelopeRecords = std::tuple<  //
    PostDataServiceResponse,         //
    NotificationsServiceResponse,    //
    NotificationsListResponse,       //
    LoginResponse,                   //
    LoginRequest,                    //
    FirebaseRequest,                 //
    GaleryThumbnailsData,            //
    Conversations,                   //
    GeneralConversations,            //
    ConversationDetailsData,         //
    Messages,                        //
    CalendarServiceData,             //
    Catalogs,                        //
    ProfileData,                     //
    FilterServiceData,               //
    RemoteReceiversData,             //
    JSONReceivers,                   //
    bool,                            //
    CoursesData                      //
    >;

template <typename T>
void decodeEnvelope(const QByteArray& body) {
    const auto envelope = decodeJson<WebServiceOperation<T>>(body);
    if (!envelope)
        return;
    (void)envelope->ErrorInOperation();
    (void)envelope->firstData();
    (void)encodeJson(*envelope);
}

// The match document is read without an envelope and is never written.
void decodeMatchDocument(const QByteArray& body) {
    (void)decodeJson<MatchsData>(body);
}

template <std::size_t... I>
void decodeAs(std::size_t type, const QByteArray& body, std::index_sequence<I...>) {
    ((type == I ? decodeEnvelope<std::tuple_element_t<I, EnvelopeRecords>>(body) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    constexpr std::size_t kTypes = std::tuple_size_v<EnvelopeRecords>;
    const std::size_t type = data[0] % (kTypes + 1);
    const QByteArray body(reinterpret_cast<const char*>(data + 1),
                          static_cast<qsizetype>(size - 1));
    if (type == kTypes)
        decodeMatchDocument(body);
    else
        decodeAs(type, body, std::make_index_sequence<kTypes>());
    return 0;
}
