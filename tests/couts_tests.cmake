# SPDX-License-Identifier: GPL-3.0-or-later
# Read by ctest once the tests are listed: the longest start first, so that two at a time pack
# well from a first run on (ctest then keeps its own measures in Testing/Temporary). Seconds, as
# measured on two cores; a name that is not (or no longer) a test is ignored.
macro(cout_essai essai secondes)
  set_tests_properties("${essai}" PROPERTIES COST ${secondes})
endmacro()
cout_essai("Execution.LesLonguesAcquisitionsEcriventToujoursLeMemeFichier" 7)
