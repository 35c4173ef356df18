# The editor's pieces are checked as the level tool checks them and played by the autopilot.
target_link_libraries(test_${name} PRIVATE cloudstep_levelkit cloudstep_autopilot)
