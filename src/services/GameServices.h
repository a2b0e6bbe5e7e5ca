#pragma once

#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace jardin {

// The backend operations and environments. The numbers are fixed: the endpoint configuration
// asset and every stored or exchanged value use them, so operations that no screen issues keep
// their place.
namespace ServiceCatalog {
Q_NAMESPACE

enum class GameServices : qint32 {
    login = 0,
    parent = 1,
    gallery = 2,
    post = 3,
    postFavourite = 4,
    calendar = 5,
    conversation = 6,
    openConversation = 7,
    sendMessage = 8,
    getTeacherPost = 9,
    getSinglePostData = 10,
    getFilters = 11,
    getReceiversByFilter = 12,
    createTeacherPost = 13,
    getNotifications = 14,
    getEventListManagement = 15,
    getEventByID = 16,
    postCalendarEvent = 17,
    addMultimediaToPost = 18,
    getMessageListManagement = 19,
    getSingleConversationInfo = 20,
    createConversation = 21,
    deletePost = 22,
    deleteEvent = 23,
    deleteMessage = 24,
    createParentPost = 25,
    getNotificationsRead = 26,
    getParentFullProfile = 27,
    getAllCatalogs = 28,
    getCatalog = 29,
    getAllDocuments = 30,
    getDocument = 31,
    getDocumentsForCatalog = 32,
    getAllCourses = 33,
    getAlumniByCourse = 34,
    getCourseByID = 35,
    getCategoryWithID = 36,
    getCatalogDocumentsWithID = 37,
    addToFavorites = 38,
    putInfoChild = 39,
    getSubcategoryCatalogWithID = 40,
    removeFromFavorites = 41,
    firebaseFCM = 42,
    createUser = 43,
    logout = 44,
};
Q_ENUM_NS(GameServices)

enum class DatabaseToAim : qint32 {
    development = 0,
    production = 1,
};
Q_ENUM_NS(DatabaseToAim)

}  // namespace ServiceCatalog

using ServiceCatalog::DatabaseToAim;
using ServiceCatalog::GameServices;

inline constexpr int kGameServicesCount = 45;

// The operation's name as in the catalogue ("login", "firebaseFCM"); its number when the value
// is outside the catalogue.
QString serviceName(GameServices service);
QString environmentName(DatabaseToAim environment);

}  // namespace jardin
