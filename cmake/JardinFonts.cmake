# The fonts the app carries in its resources: the TrueType files of the Debian font packages
# (Roboto, Material icons), aliased by file name under the resource prefix /fonts.
#   jardin_add_fonts(<target>)
set(JARDIN_ROBOTO_DIR /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF)
set(JARDIN_ICONS_DIR /usr/share/fonts/truetype/material-design-icons-iconfont)
set(JARDIN_FONT_FILES
  ${JARDIN_ROBOTO_DIR}/Roboto-Regular.ttf
  ${JARDIN_ROBOTO_DIR}/Roboto-Medium.ttf
  ${JARDIN_ROBOTO_DIR}/Roboto-Bold.ttf
  ${JARDIN_ICONS_DIR}/MaterialIcons-Regular.ttf
)
foreach(font ${JARDIN_FONT_FILES})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: ./jardin.sh installs the font packages")
  endif()
endforeach()

function(jardin_add_fonts target)
  # Source file properties belong to the directory of the target.
  foreach(font ${JARDIN_FONT_FILES})
    get_filename_component(name ${font} NAME)
    set_source_files_properties(${font} PROPERTIES QT_RESOURCE_ALIAS ${name})
  endforeach()
  qt_add_resources(${target} "fonts" PREFIX /fonts FILES ${JARDIN_FONT_FILES})
endfunction()
