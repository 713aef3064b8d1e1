# a comment
expect in der Gegend sind auch:
key Enter
key Alt+F
type Berlin
mouse 10 20 1
click 300 200 right
expect-pixel 0 0 7
screenshot a.png
textdump a.txt
key Esc
