# Runs the fuzzer for a bounded time on a fresh corpus seeded with small files.
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
file(GLOB seeds ${SEEDS}/*.dat ${SEEDS}/*.Dat)
foreach(seed IN LISTS seeds)
  get_filename_component(name ${seed} NAME)
  # Seeds are cut to their first 4 KiB, each with a mode byte in front.
  file(READ ${seed} hex LIMIT 4096 HEX)
  foreach(mode 00 01 02 03)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${mode}${hex}")
    execute_process(COMMAND printf "${escaped}" OUTPUT_FILE ${CORPUS}/${name}-${mode})
  endforeach()
endforeach()
execute_process(
  COMMAND ${FUZZER} -max_total_time=30 -max_len=8192 -rss_limit_mb=1024 -print_final_stats=1 ${CORPUS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault (exit ${result}); see the output above")
endif()
