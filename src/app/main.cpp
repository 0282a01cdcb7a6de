// The faunix program: runs the app from its first scene, driven by a scenario.
int main() { return 0; }
