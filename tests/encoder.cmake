# One test file per class or stage of the encoder.
kavrel_add_test(encoder_tests SOURCES
  BitArrayTest.cpp
  ContainersTest.cpp
  EncoderBlocksTest.cpp
  EncoderSegmentsTest.cpp
  EncoderTest.cpp
  GenericGFTest.cpp
  MaskUtilTest.cpp
  MatrixUtilTest.cpp
  QRCodeSymbolTest.cpp
  ReedSolomonEncoderTest.cpp
  VersionTest.cpp
)

# The facade on hostile input.
kavrel_add_test(encoder_robustness_tests SOURCES EncoderRobustnessTest.cpp)
