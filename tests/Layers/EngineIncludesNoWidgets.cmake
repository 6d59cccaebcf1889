# The layers check on a small plug-in tree of its own: a module's engine
# and the foundation (but for its widgets) may include Qt Core and what is
# below them, and are refused a Qt Widgets header however it is spelled and
# the foundation's widgets; a dialog of the module, and the foundation's
# widgets themselves, may include all of them.
#
# Run as: cmake -DCHECK=<CheckPluginLayers.cmake> -DQT_WIDGETS_DIR=<dir> -DWORK=<folder> -P <this file>
cmake_minimum_required(VERSION 3.25)

# `probe` is where the file under test lies (below plugin/).
function(check_tree name engine_text expect_refusals)
  if(NOT probe)
    set(probe Mod/Engine/Probe.cpp)
  endif()
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/plugin/Mod/Engine ${dir}/plugin/Mod/Ui ${dir}/plugin/Services/Widgets)
  file(WRITE ${dir}/plugin/Services/Widgets/Picker.h "#include <QWidget>\n")
  file(WRITE ${dir}/plugin/Mod/Engine/Run.h "#pragma once\n")
  file(WRITE ${dir}/plugin/${probe} "${engine_text}")
  file(WRITE ${dir}/plugin/Mod/Ui/Dialog.cpp
       "#include <QDialog>\n#include <QtWidgets/QLabel>\n#include \"Services/Widgets/Picker.h\"\n#include \"Mod/Engine/Run.h\"\n")
  file(WRITE ${dir}/layout.cmake
       "set(PLUGIN_DIR \"${dir}/plugin\")\nset(PLUGIN_SHELL_FOLDER \"Shell\")\nset(PLUGIN_SOURCE_SUFFIXES \"cpp;h\")\n"
       "set(PLUGIN_MODULES \"Mod\")\nset(PLUGIN_QT_WIDGETS_DIR \"${QT_WIDGETS_DIR}\")\n"
       "set(PLUGIN_DEPENDS_Mod \"\")\nset(PLUGIN_PUBLIC_Mod \"\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DPLUGIN_LAYOUT=${dir}/layout.cmake -DSTAMP=${dir}/stamp -P ${CHECK}
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  foreach(refusal IN LISTS expect_refusals)
    string(FIND "${errors}" "${refusal}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: expected the refusal \"${refusal}\", the check said:\n${errors}")
    endif()
  endforeach()
  if(expect_refusals AND result EQUAL 0)
    message(FATAL_ERROR "${name}: the check passed")
  endif()
  if(NOT expect_refusals AND NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: the check failed:\n${errors}")
  endif()
  string(FIND "${errors}" "Mod/Ui/Dialog.cpp" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name}: the dialog was refused:\n${errors}")
  endif()
endfunction()

check_tree(clean "#include <QString>\n#include <vector>\n#include \"Mod/Engine/Run.h\"\n" "")
check_tree(short_name "#include <QDialog>\n"
           "plugin/Mod/Engine/Probe.cpp: includes <QDialog>: an engine includes no Qt Widgets header")
check_tree(module_path "#include <QtWidgets/QWidget>\n"
           "plugin/Mod/Engine/Probe.cpp: includes <QtWidgets/QWidget>: an engine includes no Qt Widgets header")
check_tree(foundation_widgets "#include \"Services/Widgets/Picker.h\"\n"
           "plugin/Mod/Engine/Probe.cpp: includes \"Services/Widgets/Picker.h\": an engine includes none of the foundation's widgets")
check_tree(angle_foundation_widgets "#include <Services/Widgets/Picker.h>\n"
           "plugin/Mod/Engine/Probe.cpp: includes \"Services/Widgets/Picker.h\": an engine includes none of the foundation's widgets")

# The foundation outside its widgets shows none either.
foreach(probe Libraries/Pdf/Probe.cpp Platform/Probe.h Services/Probe.cpp)
  string(MAKE_C_IDENTIFIER "${probe}" name)
  check_tree(foundation_${name} "#include <QDialog>\n"
             "plugin/${probe}: includes <QDialog>: the foundation outside Services/Widgets/ includes no Qt Widgets header")
  check_tree(foundation_widgets_${name} "#include \"Services/Widgets/Picker.h\"\n"
             "plugin/${probe}: includes \"Services/Widgets/Picker.h\": the foundation outside Services/Widgets/ includes none of the foundation's widgets")
endforeach()
set(probe Libraries/Pdf/Probe.cpp)
check_tree(foundation_core "#include <QString>\n#include <QtCore/QFile>\n" "")
