# SPDX-License-Identifier: GPL-3.0-or-later
# How every target of ours is compiled: the warnings once for the whole tree,
# and an optional build under AddressSanitizer and UndefinedBehaviorSanitizer
# (cmake --preset sanitize, or -DKALMIRO_SANITIZE=ON), which stops a test at
# the first fault it finds.
add_compile_options(-Wall -Wextra)

# The developer and CI builds stop at a warning; a distribution's build with
# another compiler does not.
option(KALMIRO_WERROR "Treat compiler warnings as errors" OFF)
if(KALMIRO_WERROR)
  add_compile_options(-Werror)
endif()

option(KALMIRO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KALMIRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
