target_link_libraries(test_${name} PRIVATE cloudstep_autopilot)
