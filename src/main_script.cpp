// vemo-script: the program headless, driven by a script.
int main() { return 0; }
