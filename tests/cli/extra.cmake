# The game's own program, run as a player runs it.
target_compile_definitions(test_${name} PRIVATE CLOUDSTEP_GAME="$<TARGET_FILE:cloudstep>")
add_dependencies(test_${name} cloudstep)
