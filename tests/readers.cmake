# Tests that decode our symbols with real QR readers.
