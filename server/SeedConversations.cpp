#include "SeedConversations.h"

#include <string>
#include <vector>

#include "Accounts.h"
#include "ConversationStore.h"
#include "Database.h"
#include "Media.h"

namespace jardin::server {

namespace {

// Whether the family or the staff member sent the message is all that is stored about the sender;
// the user id comes from the enclosing conversation. The defaults let a message without an
// attachment stop after its age.
struct SeedMessage {
    bool fromFamily;
    const char* text;
    std::int64_t minutesAgo;
    std::string attachedName = {};
    const char* contentType = "";
};

// The message list must not be empty, because the creation time is derived from its first entry.
struct SeedConversation {
    const char* familyEmail;
    const char* staffEmail;
    const char* title;
    bool lastSeen;                      // whether the receiver read the newest message
    std::vector<SeedMessage> messages;  // oldest first
    bool isDefault = false;             // the family's standing conversation with that staff
};

// A conversation the staff sent to several families at once: one conversation per family, each
// opened by the staff's message; some families answered.
struct SeedReply {
    // Has to repeat an e-mail from the families of the same group conversation; a reply with
    // another address is never stored.
    const char* familyEmail;
    const char* text;
    std::int64_t minutesAgo;
    bool seenByStaff;
};
// The courses are only recorded as receivers. Who gets a conversation is decided by the families
// list, so the two have to be kept in step by hand.
struct SeedGroupConversation {
    const char* staffEmail;
    const char* title;
    const char* text;
    std::int64_t minutesAgo;
    std::vector<const char*> courses;                    // the receiver groups it was addressed to
    std::vector<std::pair<const char*, bool>> families;  // and whether each read it
    std::vector<SeedReply> replies;
};

std::vector<SeedConversation> demoConversations() {
    // Ages are in minutes, hence an hour is 60. A value such as 3 * day - 2 * hour is 4320 - 120 =
    // 4200 minutes ago, two hours later than 3 * day. Within a conversation the ages must fall
    // from one message to the next.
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
          {true, "¡Qué lindo! Gracias por la foto.", 2 * day + 3 * hour}},
         true},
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
          {true, "Muchas gracias.", 8 * day - hour}},
         true},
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
        {"familia.rojas.verde@jardin.demo",
         "maestra.ana@jardin.demo",
         "",
         true,
         {{false, "Hola, soy Ana, la maestra de Emilia. Por aquí pueden escribirme.", 9 * day}},
         true},
        {"familia.rojas@jardin.demo",
         "director.luis@jardin.demo",
         "",
         false,
         {{false, "Bienvenidos al jardín, familia Rojas. Cualquier duda nos escriben por aquí.",
           9 * day}},
         true},
    };
}

// A reply needs a smaller age than its conversation, or it would be dated before the message it
// answers.
std::vector<SeedGroupConversation> demoGroupConversations() {
    constexpr std::int64_t hour = 60;
    constexpr std::int64_t day = 24 * hour;
    return {
        {"maestra.ana@jardin.demo",
         "Salida al museo",
         "El martes visitamos el museo de historia natural. Por favor envíen la autorización "
         "firmada.",
         4 * day,
         {"Sala Amarilla", "Sala Verde"},
         {{"familia.rojas@jardin.demo", false}, {"familia.rojas.verde@jardin.demo", true}},
         {{"familia.rojas.verde@jardin.demo", "Autorización firmada, gracias.", 3 * day, false}}},
        {"director.luis@jardin.demo",
         "Vacaciones de invierno",
         "Les recordamos que el jardín cierra del 8 al 19 de julio por vacaciones de invierno.",
         5 * day,
         {"Sala Amarilla", "Sala Verde"},
         {{"familia.rojas@jardin.demo", true}, {"familia.rojas.verde@jardin.demo", true}},
         {{"familia.rojas@jardin.demo", "¿El jardín abre el lunes 22?", 4 * day, false}}},
    };
}

// Opens a conversation for each family found, stores the staff's message and that family's replies
// in it, and attaches the courses to the group at the end. An unknown staff member drops the whole
// entry, an unknown family only its own conversation.
void seedGroupConversation(Database& db, const SeedGroupConversation& seed, std::int64_t now) {
    const auto staff = findUserByEmail(db, seed.staffEmail);
    if (!staff)
        return;
    const std::int64_t sentAt = now - seed.minutesAgo * 60;
    std::int64_t groupId = 0;
    for (const auto& [email, read] : seed.families) {
        const auto family = findUserByEmail(db, email);
        if (!family)
            continue;
        const std::int64_t id = addConversation(db, family->id, staff->id, seed.title, sentAt);
        // The first conversation created lends its id to the group, itself included. If the two
        // families get conversations 10 and 11, both are added to group 10.
        groupId = groupId == 0 ? id : groupId;
        addToGroup(db, id, groupId, false);
        // The opening message carries the same text and time in each conversation, but the read
        // flag is the family's own.
        addMessage(db, id, staff->id, seed.text, sentAt, read);
        // One side is turned into a std::string so that the text is compared; comparing two plain
        // character pointers would compare addresses.
        for (const SeedReply& reply : seed.replies)
            if (std::string(reply.familyEmail) == email)
                addMessage(db, id, family->id, reply.text, now - reply.minutesAgo * 60,
                           reply.seenByStaff);
    }
    if (groupId == 0)
        return;
    // Reached only when at least one conversation exists, since the receivers are stored under the
    // group id.
    auto course = db.prepare("SELECT id FROM courses WHERE name = ?1");
    for (const char* name : seed.courses) {
        course.reset();
        course.bind(1, name);
        // A course that is not found is still recorded, with id 0 and its name.
        addGroupReceiver(db, groupId, "course", course.step() ? course.columnInt(0) : 0, name);
    }
}

}  // namespace

namespace {

void seedConversation(Database& db, const SeedConversation& conversation, std::int64_t now) {
    const auto family = findUserByEmail(db, conversation.familyEmail);
    const auto staff = findUserByEmail(db, conversation.staffEmail);
    if (!family || !staff)
        return;
    const std::int64_t created = now - conversation.messages.front().minutesAgo * 60 - 60;
    const std::int64_t id = addConversation(db, family->id, staff->id, conversation.title, created);
    if (conversation.isDefault)
        addToGroup(db, id, id, true);
    for (std::size_t i = 0; i < conversation.messages.size(); ++i) {
        const SeedMessage& message = conversation.messages[i];
        const bool newest = i + 1 == conversation.messages.size();
        addMessage(db, id, message.fromFamily ? family->id : staff->id, message.text,
                   now - message.minutesAgo * 60, !newest || conversation.lastSeen,
                   message.attachedName, message.contentType);
    }
}

}  // namespace

void seedConversations(Database& db, std::int64_t now) {
    createConversationSchema(db);
    for (const auto& conversation : demoConversations())
        seedConversation(db, conversation, now);
    for (const auto& group : demoGroupConversations())
        seedGroupConversation(db, group, now);
}

void seedConversationCopies(Database& db, std::int64_t now, int copies) {
    constexpr std::int64_t kDay = 24 * 60 * 60;
    const auto conversations = demoConversations();
    const auto groups = demoGroupConversations();
    for (int copy = 1; copy <= copies; ++copy) {
        const std::int64_t then = now - copy * kDay;
        for (const auto& conversation : conversations)
            if (!conversation.isDefault)
                seedConversation(db, conversation, then);
        for (const auto& group : groups)
            seedGroupConversation(db, group, then);
    }
}

void seedThreadMessages(Database& db, std::int64_t conversationId, int messages, std::int64_t now) {
    auto members = db.prepare("SELECT family_id, staff_id FROM conversations WHERE id = ?1");
    members.bind(1, conversationId);
    if (!members.step())
        return;
    const std::int64_t family = members.columnInt(0);
    const std::int64_t staff = members.columnInt(1);
    for (int i = 0; i < messages; ++i)
        addMessage(db, conversationId, i % 2 == 0 ? family : staff,
                   "Mensaje de prueba número " + std::to_string(i + 1),
                   now - std::int64_t(messages - i) * 60, true);
}

}  // namespace jardin::server
