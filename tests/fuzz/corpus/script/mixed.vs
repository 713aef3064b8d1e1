key Shift+Tab
type München
mouse 10 20 1
click 5 5 right
expect-pixel 1 2 15
screenshot a.png
textdump b.txt
# note
