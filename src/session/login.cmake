# The login screen and the push registration, part of the session module. Included by
# CMakeLists.txt after JARDIN_SESSION_SOURCES and JARDIN_SESSION_DEPENDS are set.
set(JARDIN_SESSION_LOGIN_SOURCES
  FirebaseController.h FirebaseController.cpp
  FirebaseRequest.h
  LoginManager.h LoginManager.cpp
  LoginRecords.h
)
list(APPEND JARDIN_SESSION_SOURCES ${JARDIN_SESSION_LOGIN_SOURCES})
list(APPEND JARDIN_SESSION_DEPENDS jardin_services jardin_notifications)

