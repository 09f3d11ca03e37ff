# SPDX-License-Identifier: GPL-3.0-or-later
# How every target of ours is compiled: the warnings once for the whole tree,
# and an optional build under AddressSanitizer and UndefinedBehaviorSanitizer
# (cmake --preset sanitize, or -DKALMIRO_SANITIZE=ON), which stops a test at
# the first fault it finds.
add_compile_options(-Wall -Wextra)

option(KALMIRO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KALMIRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
