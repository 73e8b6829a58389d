# Builds what the package installs (both libraries and the resource compiler)
# as a packager would, at each build type given, with warnings as errors: a
# warning that only an optimiser finds (maybe-uninitialized, ...) in the
# shipped code fails the check.  The build folders stay for the next run.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -DCC=... -DGENERATOR=...
#         -DTYPES=Release,MinSizeRel -P check_build_types.cmake
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

string(REPLACE "," ";" types "${TYPES}")
foreach(type IN LISTS types)
  set(dir ${WORK_DIR}/${type})
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${dir} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${type}
      -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX} -DTESSERA_WERROR=ON
      -DTESSERA_BUILD_TESTS=OFF -DTESSERA_BUILD_BENCH=OFF -DTESSERA_BUILD_EXAMPLES=OFF)
  run(${CMAKE_COMMAND} --build ${dir} --parallel 2)
endforeach()
