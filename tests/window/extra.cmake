# The window test reads back what the X server shows.
find_package(X11 REQUIRED)
target_link_libraries(test_${name} PRIVATE X11::X11)
