# One module = one static library that is also the QML module Jardin.<Name>, without a plugin:
# a program names the modules it loads with JARDIN_IMPORT_QML_MODULE (runtime/QmlModule.h).
#   jardin_add_module(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [DEPENDS ...])
function(jardin_add_module target)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;DEPENDS;RESOURCES" ${ARGN})
  qt_add_library(${target} STATIC)
  string(REPLACE "." "/" module_path ${ARG_URI})
  # The QML modules of the linked libraries (jardin_<name> is Jardin.<Name>) are this module's
  # dependencies, so the tooling and the QML compiler see the types its own types are built on.
  set(qml_dependencies)
  foreach(dep ${ARG_DEPENDS})
    if(dep STREQUAL "Qt6::Quick")
      list(APPEND qml_dependencies QtQuick)
    elseif(dep MATCHES "^jardin_([a-z])([a-z]+)$")
      string(TOUPPER ${CMAKE_MATCH_1} initial)
      list(APPEND qml_dependencies Jardin.${initial}${CMAKE_MATCH_2})
    endif()
  endforeach()
  # Each QML file sits next to the module's qmldir, in the resources and in the build's QML folder,
  # so the tools read its own module (singletons included) as the file's directory.
  foreach(qml_file ${ARG_QML_FILES})
    get_filename_component(qml_name ${qml_file} NAME)
    set_source_files_properties(${qml_file} PROPERTIES QT_RESOURCE_ALIAS ${qml_name})
  endforeach()
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    NO_PLUGIN
    DEPENDENCIES ${qml_dependencies}
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${module_path}
    IMPORT_PATH ${CMAKE_BINARY_DIR}/qml
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES}
  )
  set_property(GLOBAL APPEND PROPERTY JARDIN_QML_MODULES ${target})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  if(COMMAND jardin_use_pch)
    jardin_use_pch(${target})
  endif()
endfunction()
