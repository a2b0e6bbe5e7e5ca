#include "OperationPaths.h"

namespace jardin::server {

const std::vector<Route>& operationPaths() {
    static const std::vector<Route> paths = {
        {0, "login", "/api/login", ""},
        {1, "parent", "/api/parent", "id=PARENTID"},
        {2, "gallery", "/api/gallery", "DATE&AMOUNT"},
        {3, "post", "/api/post", "DATE&AMOUNT"},
        {4, "postFavourite", "/api/post/favourite", ""},
        {5, "calendar", "/api/calendar", "MONTH&YEAR"},
        {6, "conversation", "/api/conversation", "DATE&AMOUNT"},
        {7, "openConversation", "/api/conversation/open", "CONVERSATIONID"},
        {8, "sendMessage", "/api/conversation/message", ""},
        {9, "getTeacherPost", "/api/teacher/posts", ""},
        {10, "getSinglePostData", "/api/post/single", "id=POSTID"},
        {11, "getFilters", "/api/filters", ""},
        {12, "getReceiversByFilter", "/api/filters/receivers", ""},
        {13, "createTeacherPost", "/api/teacher/post/create", ""},
        {14, "getNotifications", "/api/notifications", ""},
        {15, "getEventListManagement", "/api/teacher/events", ""},
        {16, "getEventByID", "/api/event", "id=EVENTID"},
        {17, "postCalendarEvent", "/api/event/create", ""},
        {18, "addMultimediaToPost", "/api/post/multimedia", ""},
        {19, "getMessageListManagement", "/api/teacher/conversations", ""},
        {20, "getSingleConversationInfo", "/api/teacher/conversation", "id=CONVERSATIONID"},
        {21, "createConversation", "/api/conversation/create", ""},
        {22, "deletePost", "/api/post/delete", "id=POSTID"},
        {23, "deleteEvent", "/api/event/delete", "id=EVENTID"},
        {24, "deleteMessage", "/api/message/delete", "id=CONVERSATIONID"},
        {25, "createParentPost", "/api/parent/post/create", ""},
        {26, "getNotificationsRead", "/api/notifications/read", "read=true"},
        {27, "getParentFullProfile", "/api/parent/full", ""},
        {28, "getAllCatalogs", "/api/content/catalogs", ""},
        {29, "getCatalog", "/api/content/catalog/single", ""},
        {30, "getAllDocuments", "/api/content/documents", ""},
        {31, "getDocument", "/api/content/document", ""},
        {32, "getDocumentsForCatalog", "/api/content/catalog/documents", ""},
        {33, "getAllCourses", "/api/courses", ""},
        {34, "getAlumniByCourse", "/api/courses/alumni", ""},
        {35, "getCourseByID", "/api/course", ""},
        {36, "getCategoryWithID", "/api/content/category", "id=CATEGORIA"},
        {37, "getCatalogDocumentsWithID", "/api/content/catalog", "id=DOCUMENTO"},
        {38, "addToFavorites", "/api/content/favorite/add", ""},
        {39, "putInfoChild", "/api/child", ""},
        {40, "getSubcategoryCatalogWithID", "/api/content/subcategory", "id=CATEGORIA"},
        {41, "removeFromFavorites", "/api/content/favorite/remove", ""},
        {42, "firebaseFCM", "/api/firebase/fcm", ""},
        {43, "createUser", "/api/users/create", ""},
        {44, "logout", "/api/logout", ""},
    };
    return paths;
}

}  // namespace jardin::server
