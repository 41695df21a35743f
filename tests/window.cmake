# Tests of the GUI layer and the window.
kavrel_add_test(lcl_bmp_tests SOURCES LclBmpWriterTest.cpp LIBS kavrel::bmp)
