# SPDX-License-Identifier: GPL-3.0-or-later
# Starting a program from a test and capturing what it prints. Included by
# each test folder that needs it: the command-line tests are built without the
# desktop program too, where this folder's Qt support library is not.
if(NOT TARGET zoravin_run_program)
    add_library(zoravin_run_program STATIC ${CMAKE_CURRENT_LIST_DIR}/run_program.cpp
                                           ${CMAKE_CURRENT_LIST_DIR}/run_program.h)
    target_include_directories(zoravin_run_program PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(zoravin_run_program PRIVATE zoravin_test_files)
endif()
