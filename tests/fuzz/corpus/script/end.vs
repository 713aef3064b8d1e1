expect in der Gegend sind auch:
key Enter
expect Ende
key Tab 4
key Enter
