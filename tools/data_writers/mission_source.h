// Compiles a readable mission source into the two mission files: the string table ("%s.DAT") and
// the mission file ("%s.MIS"). One directive per line ('#' starts a comment):
//
//   regions N                     slots of the region offset table (every region of the world)
//   define NAME VALUE             a name for a number, usable in every operand
//   text NAME "words"             a string-table entry; "@NAME" is its index
//   object ID region=R type=T [class=C shield=S hull=H levels=A,B,C,D cloaked=0 race=R side=S]
//   texts "model" "pilot" "label" "name c" "name d"
//     ...script lines (tools/data_writers/script_assembler.h)...
//   end
//   generators region=R
//   wing interval=I [word=W chance=C race=R caste=C class=K bytes=A,B,C mask=M extra=E]
//   end
//   debris item=I region=R
//   entry FIRST SECOND THIRD FOURTH FIFTH
//   end
//   signal key=K due=D [period=P]
//   step id=I region=R [signals=A,B,C,D minutes=X,Y,Z log=@T1,@T2...]
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct mission_images {
    std::vector<uint8_t> strings;  // "%s.DAT"
    std::vector<uint8_t> mission;  // "%s.MIS"
};

// False with "line N: ..." in error when the source is wrong.
bool assemble_mission(std::string_view source, mission_images& out, std::string& error);
