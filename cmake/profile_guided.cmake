# Profile-guided optimization of the core (GCC). An instrumented build of
# velomar-info, in a build folder of its own, reads generated logs
# (tools/profile_training.sh); the core is then compiled with what that
# reading measured: which branches are taken, which calls are hot. The
# results are the same, only faster. The profile follows the sources: a
# changed core source is measured anew, and the core compiled again.
#
# Off by default, so that a changed core source is compiled again in seconds;
# the release tree of ./run (build/) is configured with VELOMAR_PGO ON.

option(VELOMAR_PGO "Optimize the core with a profile of its own work (GCC, Release)" OFF)

# Set only in the instrumented build: the folder its runs write their profile to.
set(VELOMAR_PGO_TRAINING "" CACHE PATH "Internal: the instrumented build's profile folder")

set(VELOMAR_PGO_ACTIVE OFF)
if(VELOMAR_PGO_TRAINING)
  # Both builds name a source's profile by its object's path below their own
  # folder, so the two builds' names meet.
  add_compile_options(-fprofile-generate=${VELOMAR_PGO_TRAINING} -fprofile-update=prefer-atomic
                      -fprofile-prefix-path=${CMAKE_BINARY_DIR})
  add_link_options(-fprofile-generate=${VELOMAR_PGO_TRAINING})
elseif(VELOMAR_PGO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Release"
       AND NOT VELOMAR_FUZZ)
  set(VELOMAR_PGO_ACTIVE ON)
elseif(VELOMAR_PGO AND NOT VELOMAR_FUZZ)
  message(WARNING "VELOMAR_PGO needs GCC and CMAKE_BUILD_TYPE Release: the core is compiled without a profile")
endif()

# Compiles Targets (of the core and velomar-info) with the profile.
function(velomar_profile_guided)
  if(NOT VELOMAR_PGO_ACTIVE)
    return()
  endif()
  include(ExternalProject)
  set(train_dir "${CMAKE_BINARY_DIR}/pgo-train")
  set(profile_dir "${CMAKE_BINARY_DIR}/pgo-profile")
  set(train_info "${train_dir}/src/velomar-info")
  set(stamp "${profile_dir}.stamp")
  ExternalProject_Add(velomar_pgo_build
    SOURCE_DIR "${CMAKE_SOURCE_DIR}"
    BINARY_DIR "${train_dir}"
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
               -DVELOMAR_UI=OFF -DVELOMAR_TESTS=OFF -DVELOMAR_BENCH=OFF -DVELOMAR_PGO=OFF
               -DVELOMAR_PGO_TRAINING=${profile_dir}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target velomar-info
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS "${train_info}")
  # A new instrumented program measures from nothing: an old profile would be added to.
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${profile_dir}"
    COMMAND bash "${CMAKE_SOURCE_DIR}/tools/profile_training.sh" "${train_info}" "${train_dir}/logs"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS "${train_info}" "${CMAKE_SOURCE_DIR}/tools/profile_training.sh" "${CMAKE_SOURCE_DIR}/tools/gen_nmea.py"
    COMMENT "Measuring the core's work for its optimization"
    VERBATIM)
  add_custom_target(velomar_pgo_profile DEPENDS "${stamp}")
  add_dependencies(velomar_pgo_profile velomar_pgo_build)
  foreach(target IN LISTS ARGN)
    # Sources the profile does not know (or knows in an older form) are compiled as without it.
    target_compile_options(${target} PRIVATE -fprofile-use=${profile_dir} -fprofile-partial-training
                           -fprofile-prefix-path=${CMAKE_BINARY_DIR} -Wno-missing-profile -Wno-coverage-mismatch)
    add_dependencies(${target} velomar_pgo_profile)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    list(TRANSFORM sources PREPEND "${dir}/")
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${stamp}")
  endforeach()
endfunction()
