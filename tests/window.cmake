# Tests of the GUI layer and the window.
