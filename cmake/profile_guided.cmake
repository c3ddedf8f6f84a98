# Profile-guided optimisation of Release builds with GCC. A first build of
# the engine, instrumented, plays the searches of cmake/profile_training.txt
# through the UCCI protocol and counts one perft (cmake/record_profile.cmake);
# the engine proper is then compiled with the branch and call counts of that
# run, which gives it about a tenth more nodes per second. The training set
# shares no position with `zelka bench` or bench/positions.txt, which measure
# the result. The instrumented build lives in pgo/ inside the build folder and
# is rebuilt, and the set played again, whenever a source changes.
# -DZELKA_PGO=OFF skips both steps for quicker rebuilds.

set(ZELKA_PROFILE_DIR "" CACHE PATH "Set only in the instrumented build: where its training run writes the profile")
mark_as_advanced(ZELKA_PROFILE_DIR)

# Both builds name each profile file after its object path relative to their
# own build folder, so the two builds find the same files.
if(ZELKA_PROFILE_DIR)
  foreach(target zelka_core zelka_tools zelka)
    target_compile_options(${target} PRIVATE -fprofile-generate=${ZELKA_PROFILE_DIR} -fprofile-prefix-path=${CMAKE_BINARY_DIR})
  endforeach()
  target_link_options(zelka PRIVATE -fprofile-generate=${ZELKA_PROFILE_DIR})
  return()
endif()

if(NOT ZELKA_PGO OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 11 OR CMAKE_CROSSCOMPILING
   OR ZELKA_SANITIZE OR ZELKA_FUZZ)
  message(STATUS "zelka: profile-guided optimisation needs a native GCC 11 or later build; building without it")
  return()
endif()

include(ExternalProject)
set(training_dir ${CMAKE_BINARY_DIR}/pgo/build)
set(profile_dir ${CMAKE_BINARY_DIR}/pgo/profile)
set(profile_stamp ${CMAKE_BINARY_DIR}/pgo/profile.stamp)
set(training_set ${CMAKE_SOURCE_DIR}/cmake/profile_training.txt)

ExternalProject_Add(zelka_instrumented
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${training_dir}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}
    -DZELKA_TESTS=OFF
    -DZELKA_PGO=OFF
    -DZELKA_NATIVE=${ZELKA_NATIVE}
    -DZELKA_COPYRIGHT=${ZELKA_COPYRIGHT}
    -DZELKA_PROFILE_DIR=${profile_dir}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${training_dir}/zelka)

add_custom_command(OUTPUT ${profile_stamp}
  COMMAND ${CMAKE_COMMAND} -DENGINE=${training_dir}/zelka -DTRAINING=${training_set}
          -DWORK_DIR=${CMAKE_BINARY_DIR}/pgo/training -DPROFILE_DIR=${profile_dir} -DSTAMP=${profile_stamp}
          -P ${CMAKE_SOURCE_DIR}/cmake/record_profile.cmake
  DEPENDS ${training_dir}/zelka ${training_set} ${CMAKE_SOURCE_DIR}/cmake/record_profile.cmake
  COMMENT "Recording the profile of the training set"
  VERBATIM)
add_custom_target(zelka_profile DEPENDS ${profile_stamp})
add_dependencies(zelka_profile zelka_instrumented)

# Compiles a target with the recorded profile, again whenever it changes.
function(zelka_use_profile target)
  target_compile_options(${target} PRIVATE -fprofile-use=${profile_dir} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                                           -fprofile-partial-training -Wno-missing-profile -Wno-error=coverage-mismatch)
  add_dependencies(${target} zelka_profile)
  get_target_property(sources ${target} SOURCES)
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS ${profile_stamp})
endfunction()
zelka_use_profile(zelka_core)
zelka_use_profile(zelka_tools)
zelka_use_profile(zelka)
