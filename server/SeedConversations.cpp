#include "SeedConversations.h"

#include <string>
#include <vector>

#include "Accounts.h"
#include "ConversationStore.h"
#include "Database.h"
#include "Media.h"

namespace jardin::server {

namespace {

struct SeedMessage {
    bool fromFamily;
    const char* text;
    std::int64_t minutesAgo;
    std::string attachedName = {};
    const char* contentType = "";
};

struct SeedConversation {
    const char* familyEmail;
    const char* staffEmail;
    const char* title;
    bool lastSeen;                      // whether the receiver read the newest message
    std::vector<SeedMessage> messages;  // oldest first
};

std::vector<SeedConversation> demoConversations() {
    constexpr std::int64_t hour = 60;
    constexpr std::int64_t day = 24 * hour;
    return {
        {"familia.gomez@jardin.demo",
         "maestra.ana@jardin.demo",
         "Reunión de apoderados",
         false,
         {{false, "Hola, les recuerdo la reunión de apoderados del jueves a las 18:30.", 3 * day},
          {true, "Gracias, ahí estaremos. ¿Hay que llevar algo?", 3 * day - 2 * hour},
          {false, "Solo la libreta de comunicaciones de Sofía.", 2 * day},
          {true, "Perfecto, muchas gracias.", 2 * day - hour},
          {false, "Les dejo la citación firmada por la dirección.", 40, kCircularName,
           "application/pdf"},
          {false, "¿Nos confirman si vienen los dos?", 25}}},
        {"familia.gomez@jardin.demo",
         "maestra.ana@jardin.demo",
         "",
         true,
         {{true, "Hola Ana, ¿cómo le fue a Mateo en la salida al parque?", 2 * day + 5 * hour},
          {false, "¡Muy bien! Mire qué contento estaba con sus compañeros.", 2 * day + 4 * hour,
           pictureName(3), "image/jpeg"},
          {true, "¡Qué lindo! Gracias por la foto.", 2 * day + 3 * hour}}},
        {"familia.gomez@jardin.demo",
         "director.luis@jardin.demo",
         "Horario de invierno",
         true,
         {{false, "Desde el lunes la entrada es a las 8:45.", 6 * day},
          {true, "Entendido, gracias por avisar.", 6 * day - hour}}},
        {"familia.perez@jardin.demo",
         "maestra.ana@jardin.demo",
         "Cumpleaños de Valentina",
         false,
         {{true, "Hola, el viernes Valentina cumple años. ¿Podemos llevar una torta?", day + hour},
          {false, "¡Claro! La celebramos a las 11:00 en la sala.", 90}}},
        {"familia.perez@jardin.demo",
         "director.luis@jardin.demo",
         "",
         true,
         {{false, "Bienvenidos al jardín. Cualquier duda nos escriben por aquí.", 8 * day},
          {true, "Muchas gracias.", 8 * day - hour}}},
        // Unread by the staff: the newest message is the family's and nobody read it yet.
        {"familia.rojas@jardin.demo",
         "maestra.ana@jardin.demo",
         "Retiro anticipado",
         false,
         {{true, "Hola, hoy retiraré a Tomás a las 15:00 por un control médico.", 30}}},
        {"familia.rojas.verde@jardin.demo",
         "director.luis@jardin.demo",
         "Certificado de alumno regular",
         false,
         {{true, "Buenos días, ¿podrían enviarme el certificado de alumno regular de Emilia?",
           50}}},
    };
}

}  // namespace

void seedConversations(Database& db, std::int64_t now) {
    createConversationSchema(db);
    for (const auto& conversation : demoConversations()) {
        const auto family = findUserByEmail(db, conversation.familyEmail);
        const auto staff = findUserByEmail(db, conversation.staffEmail);
        if (!family || !staff)
            continue;
        const std::int64_t created = now - conversation.messages.front().minutesAgo * 60 - 60;
        const std::int64_t id =
            addConversation(db, family->id, staff->id, conversation.title, created);
        for (std::size_t i = 0; i < conversation.messages.size(); ++i) {
            const SeedMessage& message = conversation.messages[i];
            const bool newest = i + 1 == conversation.messages.size();
            addMessage(db, id, message.fromFamily ? family->id : staff->id, message.text,
                       now - message.minutesAgo * 60, !newest || conversation.lastSeen,
                       message.attachedName, message.contentType);
        }
    }
}

}  // namespace jardin::server
