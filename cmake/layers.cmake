# The layers: each folder of our own code, then the folders its files may
# include besides their own. A library folder sees only what lies below it;
# the programs' own mains, the composition roots, may include every library
# folder. Test, fuzz and benchmark code may include
# any library folder and the shared test code, but no other test folder's
# own files unless named here. Each library target links what its folder
# may include.
set(velmora_library_layers
  "common"
  "platform/console"
  "platform/process   common"
  "platform/terminal  platform/console platform/process common"
  "platform/printer   platform/process common"
  "screen             platform/console common"
  "receipt            screen journal platform/console platform/printer platform/process common"
  "listdel            platform/console common"
  "escp               platform/printer common"
  "journal            common"
)

set(velmora_program_mains
  receipt/velmora_main.cpp
  listdel/zeilex_main.cpp
  escp/velmora_pdf_main.cpp
  journal/velmora_journal_main.cpp
)

set(velmora_shared_test_folders tests/support)

set(velmora_test_layers
  "tests/support"
  "tests/common"
  "tests/platform"
  "tests/screen"
  "tests/receipt      tests/screen"
  "tests/listdel"
  "tests/escp"
  "tests/e2e          tests/escp"
  "tests/faults"
  "tests/journal"
  "tests/cups         tests/e2e tests/escp"
  "fuzz"
  "bench"
)
