# Precompiled headers. The standard library and GoogleTest take about a second of every translation
# unit's compile time, Qt's widget headers one and a half (docs/build-times.md). Each set is compiled
# once per build tree by a target that exists for nothing else, and reused by every target compiled
# with the same flags: gcc takes a precompiled header only when position independence and every macro
# it reads match, so libraries (-fPIC) and test programs (-fPIE) have a set each. The sets hold only
# headers of the system and of Debian packages, never the project's own, so that changing one of the
# project's headers recompiles what includes it and no more.

set(QVR_PCH_STD
  <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <set> <stdexcept> <string>
  <string_view> <unordered_map> <utility> <vector>)
set(QVR_PCH_TESTS ${QVR_PCH_STD} <gtest/gtest.h> <gmock/gmock.h>)
set(QVR_PCH_QT ${QVR_PCH_STD} <QApplication> <QLineEdit> <QPainter> <QWidget>)

add_library(qvr_pch_libraries OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/Empty.cpp)
target_precompile_headers(qvr_pch_libraries PRIVATE ${QVR_PCH_STD})

# qvr_precompile_libraries(<directory>): every static and object library defined under <directory>
# that has no precompiled headers of its own reuses the libraries' set.
function(qvr_precompile_libraries directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(type MATCHES "^(STATIC|OBJECT)_LIBRARY$" AND NOT own AND NOT reused AND NOT target STREQUAL qvr_pch_libraries)
      target_precompile_headers(${target} REUSE_FROM qvr_pch_libraries)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    qvr_precompile_libraries(${subdirectory})
  endforeach()
endfunction()
