# Gauge art: SVG drawings turned into module bitmaps by gauge-art (a native
# program of tools/art, built here as an external project for the build
# machine), compiled with a version block into a gauge module.
#
#   gauge_art(<art> SVG <file> SIZE <width> <height> BITS <8|24> [COLOURS <n>]
#             [SET <KEY>=<value>...] [BLACK see-through|forbidden]
#             [CONTENT <left> <top> <right> <bottom>])
#     Draws one picture, named <art> (unique in the whole build). SVG may be a
#     template: each SET fills its @KEY@. An 8-bit picture gets a palette of
#     exactly COLOURS entries. BLACK: see-through (default) lets pure black
#     through for the host to leave transparent; forbidden fails on any black
#     pixel (for a picture under everything). CONTENT: the non-black pixels
#     must fill exactly these inclusive columns and rows. The build fails,
#     naming the picture, when the drawing breaks any of these rules.
#     A picture used by several modules is drawn once, so they carry the
#     same bytes.
#
#   gauge_bitmap(<module> <id> <art>)
#     Puts <art> into <module> as bitmap resource <id> (decimal or 0x...).
#
#   add_gauge_module_with_art(<module> SOURCES <src>... [PRODUCT_NAME <text>]
#                             [TEST_ONLY])
#     add_gauge_module() with a resource script holding the module's bitmaps
#     and its version block. PRODUCT_NAME defaults to the module name less
#     its "kel_" prefix.
#
# Each picture is also written as a PNG beside its bitmap in the build tree
# (<build>/.../art/<art>.png), to look at.

include(ExternalProject)

set(GAUGE_ART_TOOL ${CMAKE_BINARY_DIR}/tools/art/gauge-art)
ExternalProject_Add(gauge_art_tool
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/art
  BINARY_DIR ${CMAKE_BINARY_DIR}/tools/art
  PREFIX ${CMAKE_BINARY_DIR}/tools/art-project
  # A build for this machine: none of the cross toolchain's settings.
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${GAUGE_ART_TOOL}
  USES_TERMINAL_BUILD ON)

# The legends' typeface, bold and book: files from a Debian font package
# that set-up installs, faces whose own hinting holds small type to whole
# pixels. gauge-art sees no other font, whatever this machine has.
set(GAUGE_ART_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
foreach(font ${GAUGE_ART_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Font ${font} is missing: run scripts/setup.sh (package fonts-dejavu-core)")
  endif()
endforeach()

set(GAUGE_RESOURCE_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/gauge_resources.rc.in)

function(gauge_art art)
  cmake_parse_arguments(PARSE_ARGV 1 A "" "SVG;BITS;COLOURS;BLACK" "SIZE;SET;CONTENT")
  if(TARGET art_${art})
    message(FATAL_ERROR "gauge_art(${art}): a picture of that name exists already")
  endif()
  if(NOT A_SVG OR NOT A_BITS)
    message(FATAL_ERROR "gauge_art(${art}): SVG and BITS are required")
  endif()
  if(NOT A_BITS MATCHES "^(8|24)$")
    message(FATAL_ERROR "gauge_art(${art}): BITS is 8 or 24, not ${A_BITS}")
  endif()
  if(A_BITS EQUAL 8 AND NOT DEFINED A_COLOURS)
    message(FATAL_ERROR "gauge_art(${art}): an 8-bit picture needs COLOURS, its palette size")
  endif()
  if(DEFINED A_BLACK AND NOT A_BLACK MATCHES "^(see-through|forbidden)$")
    message(FATAL_ERROR "gauge_art(${art}): BLACK is see-through or forbidden, not ${A_BLACK}")
  endif()
  list(LENGTH A_SIZE size_count)
  if(NOT size_count EQUAL 2)
    message(FATAL_ERROR "gauge_art(${art}): SIZE takes a width and a height")
  endif()
  get_filename_component(svg ${A_SVG} ABSOLUTE)

  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/art)
  set(dib ${out_dir}/${art}.dib)
  set(png ${out_dir}/${art}.png)
  list(GET A_SIZE 0 width)
  list(GET A_SIZE 1 height)
  file(RELATIVE_PATH shown_svg ${PROJECT_SOURCE_DIR} ${svg})
  set(args --label "${art} (${shown_svg})" --svg ${svg} --size ${width}x${height} --bits ${A_BITS})
  if(DEFINED A_COLOURS)
    list(APPEND args --colours ${A_COLOURS})
  endif()
  if(DEFINED A_BLACK)
    list(APPEND args --black ${A_BLACK})
  endif()
  if(A_CONTENT)
    list(LENGTH A_CONTENT content_count)
    if(NOT content_count EQUAL 4)
      message(FATAL_ERROR "gauge_art(${art}): CONTENT takes left, top, right and bottom")
    endif()
    list(JOIN A_CONTENT "," content)
    list(APPEND args --content ${content})
  endif()
  foreach(substitution ${A_SET})
    list(APPEND args --set ${substitution})
  endforeach()
  foreach(font ${GAUGE_ART_FONTS})
    list(APPEND args --font ${font})
  endforeach()

  add_custom_command(OUTPUT ${dib} ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${GAUGE_ART_TOOL} ${args} --output ${dib} --preview ${png}
    DEPENDS ${svg} ${GAUGE_ART_TOOL} gauge_art_tool ${GAUGE_ART_FONTS}
    COMMENT "Drawing ${art}"
    VERBATIM)
  add_custom_target(art_${art} DEPENDS ${dib})
  set_property(GLOBAL PROPERTY GAUGE_ART_FILE_${art} ${dib})
endfunction()

function(gauge_bitmap module id art)
  if(NOT TARGET art_${art})
    message(FATAL_ERROR "gauge_bitmap(${module} ${id}): no picture ${art}; define it with gauge_art() first")
  endif()
  math(EXPR id_number "${id}")
  if(id_number LESS 1 OR id_number GREATER 65535)
    message(FATAL_ERROR "gauge_bitmap(${module} ${id}): resource ids run from 1 to 65535")
  endif()
  get_property(ids GLOBAL PROPERTY GAUGE_BITMAP_IDS_${module})
  if(id_number IN_LIST ids)
    message(FATAL_ERROR "gauge_bitmap(${module} ${id}): ${module} has a bitmap ${id} already")
  endif()
  set_property(GLOBAL APPEND PROPERTY GAUGE_BITMAP_IDS_${module} ${id_number})
  set_property(GLOBAL APPEND PROPERTY GAUGE_BITMAP_ARTS_${module} ${art})
endfunction()

function(add_gauge_module_with_art module)
  cmake_parse_arguments(PARSE_ARGV 1 M "TEST_ONLY" "PRODUCT_NAME" "SOURCES")
  string(REGEX REPLACE "^kel_" "" product_name ${module})
  if(DEFINED M_PRODUCT_NAME)
    set(product_name ${M_PRODUCT_NAME})
  endif()
  get_property(ids GLOBAL PROPERTY GAUGE_BITMAP_IDS_${module})
  get_property(arts GLOBAL PROPERTY GAUGE_BITMAP_ARTS_${module})
  if(NOT ids)
    message(FATAL_ERROR "add_gauge_module_with_art(${module}): no bitmaps; add them with gauge_bitmap()")
  endif()

  set(GAUGE_RC_BITMAPS "")
  set(dibs "")
  foreach(id art IN ZIP_LISTS ids arts)
    get_property(dib GLOBAL PROPERTY GAUGE_ART_FILE_${art})
    string(APPEND GAUGE_RC_BITMAPS "${id} 2 \"${dib}\"\n")
    list(APPEND dibs ${dib})
  endforeach()
  set(GAUGE_RC_MODULE ${module})
  set(GAUGE_RC_PRODUCT_NAME ${product_name})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${module}_resources.rc)
  configure_file(${GAUGE_RESOURCE_TEMPLATE} ${rc} @ONLY)

  set(test_only "")
  if(M_TEST_ONLY)
    set(test_only TEST_ONLY)
  endif()
  add_gauge_module(${module} ${test_only} SOURCES ${M_SOURCES} RESOURCES ${rc} RESOURCE_DEPENDS ${dibs})
  foreach(art ${arts})
    add_dependencies(${module} art_${art})
  endforeach()
endfunction()
