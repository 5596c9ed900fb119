// The software GL driver leaks at exit from a library it has already unloaded, where no
// suppression can name it: the tests that make GL contexts run without the leak check.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
