# The Qt and standard headers that nearly every source of the app and its tests includes, compiled
# once into a precompiled header that every module reuses, and once more with the whole of Qt Core
# for the test programs (<QtTest> includes it). Qt Test's own headers stay out: their macros hold
# each test folder's path. The flags that decide whether a precompiled header fits
# (position-independent code, sanitizers, optimisation) are the same for all of them; CMake adds
# -Winvalid-pch, which says when a source would parse the headers again instead.
#   jardin_use_pch(<target>)        a module of the app
#   jardin_use_test_pch(<target>)   a test program or a test helper library
set(jardin_pch_headers
  <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QList>
  <QNetworkReply> <QNetworkRequest> <QObject> <QPointer> <QString> <QStringList> <QTimer> <QUrl>
  <QVariant> <QImage> <QQmlEngine> <QQuickItem> <QQuickWindow> <QtQml/qqmlregistration.h>
  <algorithm> <coroutine> <functional> <memory> <optional> <utility> <vector>)
set(jardin_pch_libs Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick)

function(jardin_add_pch_donor name)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's own target.\n")
  add_library(${name} STATIC ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

jardin_add_pch_donor(jardin_pch LIBS ${jardin_pch_libs} HEADERS ${jardin_pch_headers})
jardin_add_pch_donor(jardin_test_pch LIBS ${jardin_pch_libs} HEADERS ${jardin_pch_headers} <QtCore>)

function(jardin_use_pch target)
  target_precompile_headers(${target} REUSE_FROM jardin_pch)
endfunction()

function(jardin_use_test_pch target)
  target_precompile_headers(${target} REUSE_FROM jardin_test_pch)
endfunction()
