expect in der Gegend sind auch:
key Enter
expect Ende
key Tab
key Tab
key Tab
key Tab
key Enter
