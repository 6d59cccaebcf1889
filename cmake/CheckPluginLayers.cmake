# Fails when an include of the plug-in crosses its layers the wrong way:
#
#   - Platform/ and Libraries/ include nothing of the shared services above
#     them (Services/), the shell or a module;
#   - the rest of the foundation includes neither the shell nor a module;
#   - a module includes no other module's files except the public headers of
#     the modules it names in DEPENDS, and never the shell;
#   - the shell includes nothing of a module but its face,
#     <Module>/<Module>Module.h;
#   - a file in a module's Engine/ folder includes nothing of its module
#     outside an Engine/ folder (an engine never includes the module's
#     dialogs, tools or commands);
#   - what shows no widgets (a module's Engine/ folder, and the foundation
#     but for its widgets, Services/Widgets/) includes none of the
#     foundation's widgets and no Qt Widgets header, however it is spelled
#     (<QtWidgets/QDialog>, <QDialog>).
#
# Run by the build as: cmake -DPLUGIN_LAYOUT=<file> -DSTAMP=<file> -P CheckPluginLayers.cmake
# where the layout file (written by plugin/CMakeLists.txt) sets PLUGIN_DIR,
# PLUGIN_SHELL_FOLDER, PLUGIN_SOURCE_SUFFIXES, PLUGIN_MODULES, PLUGIN_QT_WIDGETS_DIR
# (the folder of the Qt Widgets headers) and, per module, PLUGIN_DEPENDS_<Module>
# and PLUGIN_PUBLIC_<Module>. Touches STAMP when every include is allowed.
cmake_minimum_required(VERSION 3.25)
include(${PLUGIN_LAYOUT})

# The layer of a file given by its path under plugin/: "shell", the module's
# folder, "base" (Platform/ and Libraries/) or "services" (the rest of the
# foundation).
function(layer_of path out)
  string(FIND "${path}" "/" slash)
  if(slash EQUAL -1)
    set(${out} services PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${path}" 0 ${slash} folder)
  if(folder STREQUAL PLUGIN_SHELL_FOLDER)
    set(${out} shell PARENT_SCOPE)
  elseif(folder IN_LIST PLUGIN_MODULES)
    set(${out} ${folder} PARENT_SCOPE)
  elseif(folder STREQUAL "Platform" OR folder STREQUAL "Libraries")
    set(${out} base PARENT_SCOPE)
  else()
    set(${out} services PARENT_SCOPE)
  endif()
endfunction()

# Whether `file` (in layer `layer`) is of a floor that shows no widgets: a
# module's engine, or the foundation but for its widgets. Answers the name
# the refusals give it ("an engine", "the foundation"), or an empty text.
function(widgetless_floor layer file out)
  set(${out} "" PARENT_SCOPE)
  if(layer IN_LIST PLUGIN_MODULES AND file MATCHES "/Engine/")
    set(${out} "an engine" PARENT_SCOPE)
  elseif((layer STREQUAL "base" OR layer STREQUAL "services") AND NOT file MATCHES "^Services/Widgets/")
    set(${out} "the foundation outside Services/Widgets/" PARENT_SCOPE)
  endif()
endfunction()

# Why `from` may not include `target` (a path under plugin/ in layer `to`),
# or an empty text when it may.
function(refusal from to file target out)
  set(${out} "" PARENT_SCOPE)
  widgetless_floor("${from}" "${file}" floor)
  if(floor AND target MATCHES "^Services/Widgets/")
    set(${out} "${floor} includes none of the foundation's widgets" PARENT_SCOPE)
    return()
  endif()
  if(from STREQUAL to AND from IN_LIST PLUGIN_MODULES AND file MATCHES "/Engine/"
     AND NOT target MATCHES "/Engine/")
    set(${out} "an engine includes nothing of its module's dialogs, tools or commands" PARENT_SCOPE)
    return()
  endif()
  if(from STREQUAL "shell" AND to IN_LIST PLUGIN_MODULES)
    if(NOT target STREQUAL "${to}/${to}Module.h")
      set(${out} "the shell knows a module by its face ${to}/${to}Module.h only" PARENT_SCOPE)
    endif()
    return()
  endif()
  if(from STREQUAL to OR from STREQUAL "shell")
    return()
  endif()
  if(to STREQUAL "shell")
    set(${out} "the shell is above every other layer" PARENT_SCOPE)
  elseif(to IN_LIST PLUGIN_MODULES AND NOT from IN_LIST PLUGIN_MODULES)
    set(${out} "the foundation does not know the modules" PARENT_SCOPE)
  elseif(to IN_LIST PLUGIN_MODULES)
    string(LENGTH "${to}/" prefix)
    string(SUBSTRING "${target}" ${prefix} -1 inside)
    if(NOT inside IN_LIST PLUGIN_PUBLIC_${to})
      if(PLUGIN_PUBLIC_${to})
        list(JOIN PLUGIN_PUBLIC_${to} ", " served)
        set(${out} "it is private to module ${to}, which serves others through ${served} only" PARENT_SCOPE)
      else()
        set(${out} "it is private to module ${to}, which serves no other module" PARENT_SCOPE)
      endif()
    elseif(NOT to IN_LIST PLUGIN_DEPENDS_${from})
      set(${out} "module ${from} does not name ${to} in its DEPENDS" PARENT_SCOPE)
    endif()
  elseif(from STREQUAL "base" AND to STREQUAL "services")
    set(${out} "Platform/ and Libraries/ sit below the shared services" PARENT_SCOPE)
  endif()
endfunction()

set(patterns "")
foreach(suffix IN LISTS PLUGIN_SOURCE_SUFFIXES)
  list(APPEND patterns ${PLUGIN_DIR}/*.${suffix})
endforeach()
file(GLOB_RECURSE files RELATIVE ${PLUGIN_DIR} ${patterns})
set(faults "")
foreach(file IN LISTS files)
  layer_of("${file}" from)
  get_filename_component(folder "${file}" DIRECTORY)
  file(STRINGS ${PLUGIN_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" included "${line}")
    string(REGEX MATCH "include[ \t]*<" angle "${line}")
    # Engines and the foundation are built without Qt Widgets: any spelling
    # of one of its headers is refused here, before the compiler is asked.
    widgetless_floor("${from}" "${file}" floor)
    if(angle AND floor
       AND (included MATCHES "^QtWidgets/"
            OR (PLUGIN_QT_WIDGETS_DIR AND included MATCHES "^Q[A-Za-z]+$" AND EXISTS "${PLUGIN_QT_WIDGETS_DIR}/${included}")))
      list(APPEND faults "plugin/${file}: includes <${included}>: ${floor} includes no Qt Widgets header")
      continue()
    endif()
    # Includes are resolved as the compiler does: a quoted one beside the file
    # first, then from plugin/. Anything else (host/, Qt, the standard
    # library, generated forms) is no layer's.
    if(NOT angle AND folder AND EXISTS ${PLUGIN_DIR}/${folder}/${included})
      cmake_path(SET target NORMALIZE "${folder}/${included}")
    elseif(EXISTS ${PLUGIN_DIR}/${included})
      cmake_path(SET target NORMALIZE "${included}")
    else()
      continue()
    endif()
    layer_of("${target}" to)
    refusal("${from}" "${to}" "${file}" "${target}" why)
    if(why)
      list(APPEND faults "plugin/${file}: includes \"${included}\": ${why}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that cross the plug-in's layers (see plugin/README.md):\n  ${text}\n")
endif()
file(TOUCH ${STAMP})
