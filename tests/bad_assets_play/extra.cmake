target_link_libraries(test_${name} PRIVATE cloudstep_autopilot)
if(TARGET cloudstep_sdl)
  target_compile_definitions(test_${name} PRIVATE CLOUDSTEP_HAVE_SDL=1)
endif()
