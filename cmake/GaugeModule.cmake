# add_gauge_module(<name> SOURCES <src>... [RESOURCES <file.rc>...]
#                  [RESOURCE_DEPENDS <file>...] [TEST_ONLY])
#
# Makes <name>.gau: a 32-bit DLL that links the gauge runtime and no language
# runtime, imports only what the runtime calls from KERNEL32, and exports
# exactly Linkage (ordinal 1) and ImportTable (ordinal 2) under the library
# name <name>.gau. Its sources see GAUGE_MODULE_NAME defined as "<name>", the
# gauge name. Unless TEST_ONLY, the module is copied to dist/.
#
# RESOURCE_DEPENDS lists generated files (bitmaps) that the resource scripts
# pull in, so that the module is relinked when the art changes.

set(GAUGE_MODULE_DEF_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/module.def.in)
set(GAUGE_MODULE_LAYOUT ${CMAKE_CURRENT_LIST_DIR}/gauge_module.ld)
set(GAUGE_ENTRY_ONLY_SOURCE ${CMAKE_CURRENT_LIST_DIR}/entry_only_module.cpp)
set(GAUGE_LEAST_MODULE_SOURCE ${CMAKE_CURRENT_LIST_DIR}/least_module.cpp)
set(GAUGE_READ_ONLY_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/read_only_resources.mjs)
find_program(NODE_EXECUTABLE node REQUIRED)
set(GAUGE_DIST_DIR ${PROJECT_SOURCE_DIR}/dist CACHE PATH "Where finished modules are collected")

# Code that runs inside a module: no exceptions, no unwind tables, nothing the
# compiler would fetch from a C or C++ runtime library, no compiler version
# strings in the image. Records are aligned as the ABI wants them and code not
# at all, rather than padded out to cache lines: the functions are small and
# run a few times per frame, and padding only makes the file longer.
set(GAUGE_MODULE_COMPILE_OPTIONS
    -O2 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
    -fno-unwind-tables -fno-stack-protector -fno-threadsafe-statics -fno-ident -malign-data=abi
    -falign-functions=1 -falign-jumps=1 -falign-loops=1 -falign-labels=1)

set(GAUGE_MODULE_LINK_OPTIONS
    -nostdlib -nostartfiles
    -Wl,--entry,_dll_entry@12
    -Wl,--dynamicbase,--nxcompat,--no-seh
    -Wl,--no-insert-timestamp      # reproducible: no time stamps anywhere
    -Wl,--disable-auto-import,--disable-runtime-pseudo-reloc
    -Wl,--exclude-all-symbols
    -Wl,-s
    # Six sections, no more (gauge_module.ld says which and why).
    -Wl,-T,${GAUGE_MODULE_LAYOUT} -Wl,--orphan-handling=error)

# The address a module asks to be loaded at, from its name, in the range
# ld's automatic choice uses (0x61300000 up, in steps of 256 KiB). Chosen
# here rather than by ld so that the bench's yardsticks for a module ask for
# the same address as the module: where a library lands changes what loading
# it costs, by a few per cent, and the comparison must not measure that.
function(_gauge_image_base name out_var)
  string(MD5 hash "${name}")
  string(SUBSTRING "${hash}" 0 3 slot)
  math(EXPR base "0x61300000 + ((0x${slot} & 0x3FF) << 18)" OUTPUT_FORMAT HEXADECIMAL)
  set(${out_var} ${base} PARENT_SCOPE)
endfunction()

# Compiles and links <target> the way every module is: a DLL of its own
# layout, loaded by preference at <image_base>, without import library, with
# KERNEL32 for the runtime's calls.
function(_gauge_link_as_module target image_base)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${GAUGE_MODULE_COMPILE_OPTIONS}>)
  target_link_options(${target} PRIVATE ${GAUGE_MODULE_LINK_OPTIONS} -Wl,--image-base,${image_base})
  target_link_libraries(${target} PRIVATE kernel32)
  set_target_properties(${target} PROPERTIES
    PREFIX "" LINKER_LANGUAGE CXX LINK_DEPENDS "${GAUGE_MODULE_LAYOUT};${GAUGE_READ_ONLY_RESOURCES}"
    # No import library: nothing links against a gauge.
    IMPORT_PREFIX "" IMPORT_SUFFIX ".unused.a")
  # The resources read-only under every binutils (read_only_resources.mjs
  # says why this is done after the link).
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${NODE_EXECUTABLE} ${GAUGE_READ_ONLY_RESOURCES} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

function(add_gauge_module name)
  cmake_parse_arguments(PARSE_ARGV 1 G "TEST_ONLY" "" "SOURCES;RESOURCES;RESOURCE_DEPENDS")
  if(NOT G_SOURCES)
    message(FATAL_ERROR "add_gauge_module(${name}): no SOURCES")
  endif()

  set(GAUGE_NAME ${name})
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
  configure_file(${GAUGE_MODULE_DEF_TEMPLATE} ${def} @ONLY)

  add_library(${name} SHARED ${G_SOURCES} ${G_RESOURCES} ${def} $<TARGET_OBJECTS:gauge_runtime>)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # The module's own name, which its gauge name must be (record_builders.h).
  target_compile_definitions(${name} PRIVATE GAUGE_MODULE_NAME="${name}")
  _gauge_image_base(${name} image_base)
  _gauge_link_as_module(${name} ${image_base})
  set_target_properties(${name} PROPERTIES SUFFIX ".gau" OUTPUT_NAME ${name})
  if(G_RESOURCE_DEPENDS)
    set_source_files_properties(${G_RESOURCES} PROPERTIES OBJECT_DEPENDS "${G_RESOURCE_DEPENDS}")
  endif()

  if(NOT G_TEST_ONLY)
    set_property(GLOBAL APPEND PROPERTY GAUGE_DIST_MODULES ${name})
    if(G_RESOURCES)
      # `make bench`'s yardsticks for the module, made only when it asks: the
      # same resource scripts linked the same way, at the same address, into
      # a library with no code at all, one with only the entry routine, and
      # one with the entry routine and the imports every module has.
      add_library(${name}_resources_only SHARED EXCLUDE_FROM_ALL ${G_RESOURCES})
      add_library(${name}_entry_only SHARED EXCLUDE_FROM_ALL ${G_RESOURCES} ${GAUGE_ENTRY_ONLY_SOURCE})
      add_library(${name}_least_module SHARED EXCLUDE_FROM_ALL ${G_RESOURCES} ${GAUGE_LEAST_MODULE_SOURCE})
      foreach(yardstick ${name}_resources_only ${name}_entry_only ${name}_least_module)
        _gauge_link_as_module(${yardstick} ${image_base})
        set_target_properties(${yardstick} PROPERTIES SUFFIX ".dll")
      endforeach()
      # No code, so no entry point either.
      target_link_options(${name}_resources_only PRIVATE -Wl,--entry,0)
    endif()
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${GAUGE_DIST_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${name}> ${GAUGE_DIST_DIR}/
      VERBATIM)
  endif()
endfunction()
