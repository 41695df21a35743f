# One test file per class or stage of the encoder.
kavrel_add_test(encoder_tests SOURCES
  BitArrayTest.cpp
)
