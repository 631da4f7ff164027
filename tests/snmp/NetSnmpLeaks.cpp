// Net-SNMP's parser allocates its table of textual conventions anew on every start and its
// shutdown never frees the old one; the tests start it many times in one process (the
// programs start it once per process).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:netsnmp_init_mib_internals\n";
}
