# Configures the project with the tools of some tests hidden: by default the
# configuration fails and names the missing tool; with
# DIGITROVE_REQUIRE_ALL_TESTS=OFF it succeeds and warns that the tests are left
# out. Run as: cmake -DSOURCE=... -DWORK=... -DGENERATOR=... -P RequireAllTests.cmake
set(no_python -DPython3_EXECUTABLE=/nonexistent/python3)
set(no_clang -DDIGITROVE_CLANGXX=/nonexistent/clang++)

file(REMOVE_RECURSE "${WORK}")
set(failures "")

function(configure name expect_success)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}/${name}" -G "${GENERATOR}" ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out} ${err}")  # messages are wrapped
  set(text "${text}" PARENT_SCOPE)
  if(expect_success AND NOT rc EQUAL 0)
    set(failures "${failures}\n${name}: the configuration failed:\n${err}" PARENT_SCOPE)
  elseif(NOT expect_success AND rc EQUAL 0)
    set(failures "${failures}\n${name}: the configuration succeeded without the tool" PARENT_SCOPE)
  endif()
endfunction()

function(expect_text name wanted)
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    set(failures "${failures}\n${name}: no message \"${wanted}\"" PARENT_SCOPE)
  endif()
endfunction()

configure(no-python FALSE ${no_python})
expect_text(no-python "python3 not found")
configure(no-clang FALSE ${no_clang})
expect_text(no-clang "clang++ not found: the loaders' fuzz test needs it")
configure(local-build TRUE ${no_python} ${no_clang} -DDIGITROVE_REQUIRE_ALL_TESTS=OFF)
foreach(wanted
    "the loaders' fuzz test needs it: the test is left out"
    "the engine's reference comparison needs it: the test is left out"
    "the download library's tests need it (a test server): the test is left out")
  expect_text(local-build "${wanted}")
endforeach()

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
