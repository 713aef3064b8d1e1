// vemo: the program in an SDL2 window.
int main() { return 0; }
