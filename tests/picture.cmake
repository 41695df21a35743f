# The picture writers and the whole-file save; no display needed.
find_package(PNG REQUIRED)
kavrel_add_test(picture_tests SOURCES PictureBmpWriterTest.cpp PictureWritersTest.cpp
  LIBS kavrel::picture PNG::PNG)
