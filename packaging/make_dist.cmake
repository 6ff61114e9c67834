# Packs a release: dist/kel-panel-<version>.zip, a panel builder's whole kit.
#   kel-panel-<version>/
#     kel_*.gau            the shipped modules
#     INSTALL.txt          per module: size, variables, events (install_note.cmake)
#     BUILDINFO.txt        what built it (build_info.cmake)
#     tools/gauge-host.exe the gauge host, and tools/GAUGE-HOST.txt about it
#     panel/index.html     the browser panel, opened from disk
#     preview/index.html   every module drawn in its states
#     SHA256SUMS           every other file's checksum
# The same inputs give the same bytes: fixed entry times, sorted entries,
# fixed permissions.
#   -DSETTINGS=<dist_settings.cmake, written by packaging/CMakeLists.txt>
#   -DWORK=<scratch folder, emptied> -DOUT=<folder for the archive>
include(${SETTINGS})
file(STRINGS ${MODULE_LIST} modules)
list(LENGTH modules count)
if(count EQUAL 0)
  message(FATAL_ERROR "no module to pack: the build ships none")
endif()
foreach(needed ${HOST_EXE} ${PANEL_DIR}/index.html)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is not built yet (run make)")
  endif()
endforeach()

set(name kel-panel-${VERSION})
set(stage ${WORK}/${name})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${stage})

# Runs the gauge host under Wine; its output, or a failed build naming why.
function(gauge_host out)
  cmake_parse_arguments(PARSE_ARGV 1 G "" "IN" "")
  if(NOT G_IN)
    set(G_IN ${WORK})
  endif()
  execute_process(COMMAND ${WINE_RUN} ${WINE_PREFIX} ${HOST_EXE} ${G_UNPARSED_ARGUMENTS}
    WORKING_DIRECTORY ${G_IN} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gauge-host ${G_UNPARSED_ARGUMENTS} failed (${result}): ${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# Text for Windows readers: CR LF line ends.
function(write_windows_text path text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${path} "${text}")
endfunction()

set(files)

# The modules.
foreach(module ${modules})
  get_filename_component(file ${module} NAME)
  configure_file(${module} ${stage}/${file} COPYONLY)
  list(APPEND files ${file})
endforeach()

# The gauge host and what it is for, its verbs in its own words.
configure_file(${HOST_EXE} ${stage}/tools/gauge-host.exe COPYONLY)
gauge_host(host_help --help)
set(host_note "gauge-host ${VERSION}: the host stand-in of the Kel panel\n")
string(APPEND host_note "==================================================\n\n")
string(APPEND host_note [=[
gauge-host.exe stands in for the flight-simulator host, for panel builders.
It loads a gauge module through the Windows loader as the host does, fills
its import record, calls its service handler and callbacks, simulates the
host's variables and events, and draws the gauge as its records say. With it
you can check a module you downloaded, see its records, draw it at given
values and click it, all without the simulator.

It is a console program that needs nothing beside it: run it from a Command
Prompt or PowerShell in this folder, for example

  tools\gauge-host.exe check kel_jets.gau
  tools\gauge-host.exe render kel_tach_port.gau --set 390=2000 -o tach.png
  tools\gauge-host.exe click kel_search.gau 50 70 -o after.png
  tools\gauge-host.exe preview . -o my-preview

On Linux and macOS it runs under Wine, the same verbs with the same lines
(INSTALL.txt, Off Windows, says how to start it quietly):

  WINEDEBUG=-all wine tools/gauge-host.exe check -- *.gau

Every verb explains itself with --help (tools\gauge-host.exe render --help);
the verbs and their help follow.

]=])
string(APPEND host_note "${host_help}")
string(REGEX MATCHALL "\n  [a-z]+ " verb_lines "${host_help}")
foreach(verb_line ${verb_lines})
  string(STRIP "${verb_line}" verb)
  gauge_host(verb_help ${verb} --help)
  string(APPEND host_note "\n---- ${verb} ----\n${verb_help}")
endforeach()
write_windows_text(${stage}/tools/GAUGE-HOST.txt "${host_note}")
list(APPEND files tools/gauge-host.exe tools/GAUGE-HOST.txt)

# The browser panel as the build wrote it: it holds everything it shows.
file(GLOB panel_files RELATIVE ${PANEL_DIR} ${PANEL_DIR}/*)
foreach(file ${panel_files})
  configure_file(${PANEL_DIR}/${file} ${stage}/panel/${file} COPYONLY)
  list(APPEND files panel/${file})
endforeach()

# The preview, drawn from the packed modules themselves, with paths as the
# unpacked archive has them.
gauge_host(previewed preview ${name} -o ${name}/preview IN ${WORK})
file(GLOB preview_files RELATIVE ${stage} ${stage}/preview/*)
list(APPEND files ${preview_files})

include(${CMAKE_CURRENT_LIST_DIR}/install_note.cmake)
list(APPEND files INSTALL.txt)
include(${CMAKE_CURRENT_LIST_DIR}/build_info.cmake)

list(SORT files)
set(sums "")
foreach(file ${files})
  file(SHA256 ${stage}/${file} hash)
  string(APPEND sums "${hash}  ${file}\n")
endforeach()
file(WRITE ${stage}/SHA256SUMS "${sums}")
list(APPEND files SHA256SUMS)

# Fixed permissions, times and order, and no extra fields (whose access and
# change times would differ from run to run): the same files give the same
# archive. Zip stores local times; the packer's time zone is made UTC.
set(entries "")
foreach(file ${files})
  if(file MATCHES "\\.exe$")
    file(CHMOD ${stage}/${file} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                            WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD ${stage}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  string(APPEND entries "${name}/${file}\n")
endforeach()
file(WRITE ${WORK}/entries.txt "${entries}")
file(MAKE_DIRECTORY ${OUT})
set(archive ${OUT}/${name}.zip)
file(REMOVE ${archive}.part)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC touch -d "2000-01-01 00:00:00" ${stage} ${files}
  WORKING_DIRECTORY ${stage} RESULT_VARIABLE touched)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -q -X -D -9 ${archive}.part -@
  INPUT_FILE ${WORK}/entries.txt WORKING_DIRECTORY ${WORK} RESULT_VARIABLE packed)
if(NOT touched EQUAL 0 OR NOT packed EQUAL 0)
  file(REMOVE ${archive}.part)
  message(FATAL_ERROR "could not write ${archive}")
endif()
file(RENAME ${archive}.part ${archive})
list(LENGTH files file_count)
message("wrote ${archive}: ${count} modules, the gauge host, the browser panel, the preview, "
        "INSTALL.txt, BUILDINFO.txt and SHA256SUMS (${file_count} files)")
