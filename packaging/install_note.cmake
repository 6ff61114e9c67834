# Included by make_dist.cmake: writes INSTALL.txt into the stage, with
# Windows line ends. Every figure it gives per module is read from the module
# through the gauge host (its records through `describe`, its background's
# size through `bitmaps`); what each variable and event means to the host is
# the panel's event table (EVENTS).

# Every non-zero variable id in the element tree below `path` of `json`.
function(collect_variables json path out)
  set(ids ${${out}})
  foreach(field variable horizontal_variable vertical_variable)
    string(JSON id ERROR_VARIABLE missing GET "${json}" ${path} ${field} id)
    if(NOT missing AND NOT id EQUAL 0)
      list(APPEND ids ${id})
    endif()
  endforeach()
  string(JSON children LENGTH "${json}" ${path} children)
  if(children GREATER 0)
    math(EXPR last "${children} - 1")
    foreach(i RANGE ${last})
      collect_variables("${json}" "${path};children;${i}" ids)
    endforeach()
  endif()
  set(${out} ${ids} PARENT_SCOPE)
endfunction()

# What the event table says variable `id` and event `id` are.
file(READ ${EVENTS} table)
function(table_rows group out)
  string(JSON n LENGTH "${table}" ${group})
  math(EXPR last "${n} - 1")
  set(rows)
  foreach(i RANGE ${last})
    string(JSON row GET "${table}" ${group} ${i})
    list(APPEND rows "${row}")
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()
table_rows(toggles toggles)
table_rows(levers levers)
table_rows(readings readings)

function(variable_meaning id out)
  set(meaning "")
  foreach(row ${toggles})
    string(JSON variable GET "${row}" variable)
    if(variable EQUAL id)
      string(JSON what GET "${row}" name)
      string(JSON off GET "${row}" off)
      string(JSON on GET "${row}" on)
      set(meaning "${what}: 0 ${off}, 1 ${on}")
    endif()
  endforeach()
  foreach(row ${levers})
    string(JSON variable GET "${row}" variable)
    if(variable EQUAL id)
      string(JSON what GET "${row}" name)
      string(JSON min GET "${row}" min)
      string(JSON max GET "${row}" max)
      set(meaning "${what}: ${min} to ${max}")
    endif()
  endforeach()
  foreach(row ${readings})
    string(JSON variable GET "${row}" variable)
    if(variable EQUAL id)
      string(JSON what GET "${row}" name)
      string(JSON unit GET "${row}" unit)
      set(meaning "${what}, in ${unit}")
    endif()
  endforeach()
  set(${out} "${meaning}" PARENT_SCOPE)
endfunction()

function(event_meaning id out)
  set(meaning "")
  foreach(row ${toggles})
    string(JSON event GET "${row}" event)
    if(event EQUAL id)
      string(JSON what GET "${row}" name)
      set(meaning "toggles ${what}")
    endif()
  endforeach()
  foreach(row ${levers})
    string(JSON what GET "${row}" name)
    foreach(direction raise lower)
      string(JSON event GET "${row}" ${direction})
      if(event EQUAL id)
        set(meaning "${direction}s ${what} one step")
      endif()
    endforeach()
  endforeach()
  set(${out} "${meaning}" PARENT_SCOPE)
endfunction()

set(note "Kel panel ${VERSION}: gauge modules for panel builders\n")
string(APPEND note "=====================================================\n")
string(APPEND note [=[

What is in this package
-----------------------
  kel_*.gau             the eleven gauge modules: 32-bit Windows DLLs, one
                        gauge each, listed below
  INSTALL.txt           this note
  BUILDINFO.txt         what built the modules
  SHA256SUMS            the checksum of every other file (see Checking the
                        files below)
  tools\gauge-host.exe  a stand-in for the host: checks, describes, draws and
                        clicks the modules without the simulator (see
                        tools\GAUGE-HOST.txt)
  panel\index.html      all eleven gauges live on one page: open it in a web
                        browser from this folder, no server needed
  preview\index.html    every gauge drawn in its characteristic states, plain
                        and with its click areas outlined

Checking the files
------------------
Every file but SHA256SUMS is listed in it with its SHA-256 checksum. In this
folder, on Linux:

  sha256sum -c SHA256SUMS

In PowerShell, all of them at once (prints each file that does not match, or
"all files match"):

  $bad = Get-Content SHA256SUMS | Where-Object { $h, $f = $_ -split '  ', 2; (Get-FileHash -Algorithm SHA256 -LiteralPath $f).Hash -ne $h }; if ($bad) { $bad } else { 'all files match' }

Installing
----------
Copy the .gau files into the host's gauge folder and name them in your panel
configuration by their file name without extension. Each gauge is named as
its file: kel_jets.gau holds the gauge kel_jets, and the host finds the
gauge by that name, so keep the files' names as they are (the gauge host's
check faults a module whose file is named otherwise, gauge-name). Nothing
else is needed: the modules carry their own pictures and read no
configuration.

tools\gauge-host.exe takes paths in any letters on Windows 10 version 1903 or
later; older Windows versions take paths of ASCII letters only.

Faults and notes
----------------
tools\gauge-host.exe check prints one line for each thing it finds in a
module, and "MODULE: ok" when there is nothing to say:

  MODULE: fault: ID: ...   the host cannot show or drive the gauge as meant;
                           any fault makes check exit non-zero
  MODULE: note: ID: ...    worth a look, but the gauge works as meant; a note
                           does not fail the run unless --strict is given

The shipped kel_jets.gau carries one note, click-area-past-edge: the box of
its click area, as the panel's description gives it, ends one row past the
gauge's edge. A check that fails on notes too (--strict) names it as
expected with --allow, which still prints it, marked "allowed":

  tools\gauge-host.exe check --strict --allow click-area-past-edge=kel_jets.gau -- *.gau

After several modules check ends with a tally on standard error: modules
checked, ok, with notes, with faults, crashed or hung, and the time taken.
tools\GAUGE-HOST.txt lists every finding id with its meaning.

Off Windows: Linux and macOS
----------------------------
tools/gauge-host.exe runs under Wine: on Linux the wine package of the
distribution, on macOS a Wine build for macOS that runs 32-bit Windows
programs. Wine prints its own complaints while it prepares a new prefix, the
first time it runs: prepare it once quietly, then keep Wine's messages out
with WINEDEBUG=-all, in this folder:

  WINEDEBUG=-all wineboot -i >/dev/null 2>&1
  WINEDEBUG=-all wine tools/gauge-host.exe check -- *.gau

The first line takes some seconds, once, and prints nothing; the second
prints the same lines as on Windows, one a finding, then the tally. Without
WINEDEBUG=-all a first run also prints Wine's own lines about making its
prefix ("wine: created the configuration directory", "fixme:", "err:"),
which say nothing about the modules. Every other verb runs the same way
(wine tools/gauge-host.exe render kel_tach_port.gau --set 390=2000 -o
tach.png). The "--" keeps a file whose name starts with "-" a module, not
an option. Debian 13's Wine 10 does not start at all while TMPDIR is set
(it aborts with "free(): invalid pointer"): there, start it with
env -u TMPDIR before the lines above.

Under Wine the modules' code can reach the whole machine with this user's
rights. The project's source has a launcher for Linux, scripts/gauge-host.sh,
that runs every verb in a sandbox (bubblewrap) instead: nothing but the
modules and the named outputs within the code's reach, no network.

Sizes: pixels, and the header's width in millimetres
----------------------------------------------------
Each gauge is drawn from its background picture, and its size in pixels
(listed below) is that picture's. Every position and click area in the module
is in those pixels.

Every module's gauge header also gives a width of 100 mm, whatever its pixel
size. That is a nominal size the module declares to the host; it does not
decide how large the gauge appears. Where a gauge stands on the panel and how
large it is drawn is what your panel configuration gives it, and the host
scales the gauge's pictures to that size. Give each gauge a size in the
proportions of its pixel size (a switch 100 x 140 pixels: 5 wide to 7 high)
so that it is not stretched. The gauge host in tools\ draws every gauge at
its pixel size and ignores the width.

The sound library GaugeSound
----------------------------
GaugeSound (GaugeSound.dll) is an optional sound library that is NOT part of
this package: this project neither makes nor ships it. It is a separate
library with its own maker, which comes with whatever host installation or
add-on provides it. The modules look for it by that name, in the places
Windows searches for libraries, when the panel opens. With it present they
bind it, and stop its sounds when the panel closes; without it they work just
the same, silently. Nothing needs to be set up either way.

The modules
-----------
Variables are the host variables a gauge shows, by number; events are the
host events its click areas fire, by number, each with the value 0. What each
means to the host is given beside it.
]=])

foreach(module ${modules})
  get_filename_component(file ${module} NAME)
  get_filename_component(stem ${module} NAME_WE)
  gauge_host(described describe ${module})
  gauge_host(bitmaps bitmaps ${module} -o ${WORK}/bitmaps-${stem})
  string(JSON tooltip GET "${described}" gauge tooltip)
  # The background, drawn under everything, is the gauge's size.
  string(JSON pictures LENGTH "${bitmaps}" bitmaps)
  math(EXPR last "${pictures} - 1")
  foreach(i RANGE ${last})
    string(JSON picture GET "${bitmaps}" bitmaps ${i} file)
    if(picture MATCHES "-root\\.png$")
      string(JSON width GET "${bitmaps}" bitmaps ${i} width)
      string(JSON height GET "${bitmaps}" bitmaps ${i} height)
    endif()
  endforeach()
  string(JSON width_mm GET "${described}" gauge width_mm)

  set(variables)
  collect_variables("${described}" "gauge;root" variables)
  list(REMOVE_DUPLICATES variables)
  set(events)
  string(JSON areas LENGTH "${described}" gauge mouse_areas)
  math(EXPR last "${areas} - 1")
  foreach(i RANGE ${last})
    string(JSON fires ERROR_VARIABLE none LENGTH "${described}" gauge mouse_areas ${i} fires)
    if(NOT none AND fires GREATER 0)
      math(EXPR last_fire "${fires} - 1")
      foreach(f RANGE ${last_fire})
        string(JSON event GET "${described}" gauge mouse_areas ${i} fires ${f} event_id)
        list(APPEND events ${event})
      endforeach()
    endif()
  endforeach()

  file(SIZE ${module} bytes)
  string(APPEND note "\n${stem}  (${file}, ${bytes} bytes): ${tooltip}\n")
  string(APPEND note "  size:       ${width} x ${height} pixels (header width ${width_mm} mm)\n")
  set(label "variables:")
  foreach(id ${variables})
    variable_meaning(${id} meaning)
    string(APPEND note "  ${label}  ${id}  ${meaning}\n")
    set(label "          ")
  endforeach()
  if(events)
    set(label "events:   ")
    foreach(id ${events})
      event_meaning(${id} meaning)
      string(APPEND note "  ${label}  ${id}  ${meaning}\n")
      set(label "          ")
    endforeach()
  else()
    string(APPEND note "  events:     none (an indicator: nothing to click)\n")
  endif()
endforeach()
write_windows_text(${stage}/INSTALL.txt "${note}")
