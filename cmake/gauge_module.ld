/* How every gauge module, and every library `make bench` measures one
   against, is laid out: in as few sections as the image can have while code
   stays apart from data and constants stay read-only. A loader pays for each
   section at every load; under Wine each one is mapped, read and protected
   on its own, and GNU ld's usual layout gives a module eight. Here there are
   six:

     .rsrc   the bitmaps and the version block, read-only. First, so that
             every library made from the same resource script has them at
             the same place, in the file and in memory.
     .text   code, and nothing else, so that the host can tell code from
             records.
     .rdata  constants, then the import descriptors, lookup tables and
             names: read-only.
     .data   everything writable: the import address table that the loader
             fills, the records the host writes and the module's own state,
             zero-initialised data stored as zeros. (A read-only address
             table would cost a load under Wine as much again as a section:
             the loader unprotects it and protects it again.)
     .edata  the export directory, which ld finds by this name.
     .reloc  the base relocations, likewise.

   ld sets a section's protection from its name, so the names above are the
   ones it knows; binutils 2.40 makes .rsrc writable by that name, which
   read_only_resources.mjs undoes after the link. It finds the import tables by the symbols .idata$2 (the
   descriptors), .idata$4 (their end), .idata$5 and .idata$6 (the start and
   end of the address table) when they are defined, and writes their values
   into the image's directory as they are, where offsets from the image base
   belong: so they are defined as such offsets (binutils 2.40 and 2.44
   alike). Were that to go wrong, no module would load.

   Nothing is both writable and executable. Any input section this script
   does not place fails the link (--orphan-handling=error) rather than adding
   a section of its own. */
OUTPUT_FORMAT(pei-i386)
SECTIONS
{
  . = __image_base__ + __section_alignment__;

  .rsrc BLOCK(__section_alignment__) : SUBALIGN(4)
  {
    KEEP (*(.rsrc))
    KEEP (*(.rsrc$*))
  }

  .text BLOCK(__section_alignment__) :
  {
    *(.text)
    *(SORT(.text$*))
    *(.text.*)
    /* Nothing runs static constructors or destructors in a module: it has
       no language runtime. The assertion below turns one into an error. */
    __static_initialisers_start = .;
    KEEP (*(.ctors .ctors.* .ctor .dtors .dtors.* .dtor))
    __static_initialisers_end = .;
  }
  ASSERT(__static_initialisers_end == __static_initialisers_start,
         "a gauge module has static constructors or destructors, which nothing would run")

  .rdata BLOCK(__section_alignment__) :
  {
    *(.rdata)
    *(SORT(.rdata$*))
    /* The import descriptors, ended by a null one, the lookup tables and
       the names; the address table is in .data. */
    ".idata$2" = . - __image_base__;
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    ".idata$4" = . - __image_base__;
    KEEP (SORT(*)(.idata$4))
    KEEP (SORT(*)(.idata$6))
    KEEP (SORT(*)(.idata$7))
  }

  .data BLOCK(__section_alignment__) :
  {
    ".idata$5" = . - __image_base__;
    KEEP (SORT(*)(.idata$5))
    ".idata$6" = . - __image_base__;
    *(.data)
    *(SORT(.data$*))
    *(.bss)
    *(SORT(.bss$*))
    *(COMMON)
  }

  .edata BLOCK(__section_alignment__) :
  {
    *(.edata)
  }

  .reloc BLOCK(__section_alignment__) :
  {
    *(.reloc)
  }

  /* Linker directives, notes and debugging information: modules are
     stripped, nothing of these reaches the file. */
  /DISCARD/ :
  {
    *(.drectve)
    *(.note.GNU-stack)
    *(.gnu.lto_*)
    *(.debug$S) *(.debug$T) *(.debug$F)
    *(.debug*) *(.zdebug*)
    *(.stab) *(.stabstr)
  }
}
