# Precompiled headers: each kind of target (core, widgets, core tests, widget tests) compiles its headers once,
# in a target of its own with the project's compile settings, and the others reuse that result. The reusing
# targets add only definitions the headers never look at (their Qt modules, their own macros), so the compiler
# accepts the result; -Winvalid-pch (set by CMake) and ZORV_WERROR would fail the build if it did not.
option(ZORV_PCH "Precompile the Qt headers most sources include (OFF, with ZORV_UNITY OFF, checks includes)"
       ON)

set(ZORV_PCH_DIR "${CMAKE_CURRENT_LIST_DIR}/precompiled")

# The compiler cache, when it is installed and no other launcher was given. It caches nothing that includes a
# precompiled header unless told to tolerate the header's macros and times: told here for this build only,
# never in the user's own cache settings.
if(NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER AND NOT DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
  find_program(ZORV_CCACHE ccache)
  if(ZORV_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${ZORV_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER "${ZORV_CCACHE}")
  endif()
endif()
foreach(lang C CXX)
  if(ZORV_PCH AND CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache$")
    set(CMAKE_${lang}_COMPILER_LAUNCHER "${CMAKE_COMMAND}" -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()

# zorv_precompiled_kind(KIND HEADERS... LIBS ...): the target zorv_pch_KIND that carries them.
function(zorv_precompiled_kind kind)
  cmake_parse_arguments(P "" "" "HEADERS;LIBS" ${ARGN})
  add_library(zorv_pch_${kind} OBJECT "${ZORV_PCH_DIR}/empty.cpp")
  target_link_libraries(zorv_pch_${kind} PRIVATE zorv_settings ${P_LIBS})
  target_precompile_headers(zorv_pch_${kind} PRIVATE ${P_HEADERS})
endfunction()

# zorv_precompile(KIND TARGET...): the targets reuse the precompiled headers of KIND. The rooms' targets get theirs
# from zorv_room; a program calls this beside its add_executable.
function(zorv_precompile kind)
  if(NOT ZORV_PCH)
    return()
  endif()
  if(NOT TARGET zorv_pch_${kind})
    if(kind STREQUAL "core")
      zorv_precompiled_kind(core HEADERS "${ZORV_PCH_DIR}/core.h" LIBS Qt6::Core)
    elseif(kind STREQUAL "widgets")
      zorv_precompiled_kind(widgets HEADERS "${ZORV_PCH_DIR}/widgets.h" LIBS Qt6::Widgets)
    elseif(kind STREQUAL "core_tests")
      zorv_precompiled_kind(core_tests HEADERS "${ZORV_PCH_DIR}/core.h" "${ZORV_PCH_DIR}/tests.h"
                            LIBS Qt6::Core GTest::gtest)
    elseif(kind STREQUAL "widgets_tests")
      zorv_precompiled_kind(widgets_tests HEADERS "${ZORV_PCH_DIR}/widgets.h" "${ZORV_PCH_DIR}/tests.h"
                            LIBS Qt6::Widgets GTest::gtest)
    else()
      message(FATAL_ERROR "No precompiled headers of kind ${kind}")
    endif()
  endif()
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM zorv_pch_${kind})
  endforeach()
endfunction()
