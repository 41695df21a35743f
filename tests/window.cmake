# Tests of the GUI layer and the window.
kavrel_add_test(lcl_bmp_tests SOURCES LclBmpWriterTest.cpp LIBS kavrel::bmp)

# Display-free: bitmaps, text, layout, alignment and the preview's rules.
kavrel_add_test(window_rules_tests
  SOURCES LclTextAndRulesTest.cpp LclBitmapTest.cpp Unit1PreviewTest.cpp
  LIBS kavrel_preview)
