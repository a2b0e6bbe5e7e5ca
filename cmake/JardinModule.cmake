# One module = one static library that is also the QML module Jardin.<Name>, without a plugin:
# a program names the modules it loads with JARDIN_IMPORT_QML_MODULE (runtime/QmlModule.h).
#   jardin_add_module(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [DEPENDS ...])
function(jardin_add_module target)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;DEPENDS;RESOURCES" ${ARGN})
  qt_add_library(${target} STATIC)
  string(REPLACE "." "/" module_path ${ARG_URI})
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    NO_PLUGIN
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${module_path}
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES}
  )
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  if(COMMAND jardin_use_pch)
    jardin_use_pch(${target})
  endif()
endfunction()
