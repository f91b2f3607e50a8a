<?xml version="1.0" encoding="UTF-8"?>
<texts>
	<resource name="window_texts" type="texts">
		<chapter name="default">
			<section name="default">
				<phrase name="card_disabled" text="No sound device was found. The game plays without sound."/>
				<phrase name="exit_title" text="Quit"/>
				<phrase name="exit_message" text="Do you really want to leave the game?"/>
				<phrase name="profile1" text="Welcome, "/>
				<phrase name="profile2" text="!"/>
				<phrase name="profile_corrupted_title" text="Damaged player file"/>
				<phrase name="profile_corrupted_message" text="A player file was damaged and could not be read. The damaged files were kept beside the new ones."/>
				<phrase name="profile_unreadable_title" text="Player file unreadable"/>
				<phrase name="profile_unreadable_message" text="A player file could not be read, so it was left as it is. Progress made now is not saved over it."/>
				<phrase name="create_profile_title" text="New player"/>
				<phrase name="create_profile_message" text="Please type your name:"/>
				<phrase name="already_exists_title" text="Name taken"/>
				<phrase name="already_exists_message" text="A player of that name exists already."/>
				<phrase name="empty_name_title" text="No name"/>
				<phrase name="empty_name_message" text="Please type a name."/>
				<phrase name="reserved_name_title" text="Name reserved"/>
				<phrase name="reserved_name_message" text="That name is kept for the game itself. Please choose another."/>
				<phrase name="default_player" text="Player"/>
				<phrase name="wallpaper_path_title" text="Wallpaper"/>
				<phrase name="wallpaper_path_message" text="The wallpaper was saved in your pictures folder: "/>
				<phrase name="wallpaper_failed_title" text="Wallpaper"/>
				<phrase name="wallpaper_failed_message" text="The wallpaper could not be saved: there is no pictures folder to put it in, or the picture is missing."/>
				<phrase name="screensaver_path_title" text="Screensaver"/>
				<phrase name="screensaver_path_message" text="The screensaver was installed from your pictures folder: "/>
				<phrase name="screensaver_not_installed_title" text="Screensaver"/>
				<phrase name="screensaver_not_installed_message" text="The screensaver files were saved, but this system cannot install a screensaver. You find them in your pictures folder: "/>
				<phrase name="screensaver_failed_title" text="Screensaver"/>
				<phrase name="screensaver_failed_message" text="The screensaver could not be saved: there is no pictures folder to put it in, or its files are missing."/>
				<phrase name="delete_title" text="Delete player"/>
				<phrase name="delete_message1" text="Delete the player &quot;"/>
				<phrase name="delete_message2" text="&quot; and all of their progress?"/>
				<phrase name="rename_title" text="Rename player"/>
				<phrase name="rename_message" text="Please type the new name:"/>
				<phrase name="menu_start" text="Play"/>
				<phrase name="menu_credits" text="Credits"/>
				<phrase name="menu_options" text="Options"/>
				<phrase name="menu_profile" text="Players"/>
				<phrase name="menu_exit" text="Quit"/>
				<phrase name="menu_extras" text="Extras"/>
				<phrase name="options_title" text="Options"/>
				<phrase name="options_sound" text="Sound volume"/>
				<phrase name="options_music" text="Music volume"/>
				<phrase name="options_fullscreen" text="Full screen"/>
				<phrase name="options_cursor" text="System cursor"/>
				<phrase name="options_low_quality" text="Low quality"/>
				<phrase name="options_widescreen" text="Wide screen"/>
				<phrase name="profile_title" text="Players"/>
				<phrase name="profile_create" text="New"/>
				<phrase name="profile_delete" text="Delete"/>
				<phrase name="profile_rename" text="Rename"/>
				<phrase name="button_ok" text="OK"/>
				<phrase name="button_cancel" text="Cancel"/>
				<phrase name="button_yes" text="Yes"/>
				<phrase name="button_no" text="No"/>
			</section>
		</chapter>
	</resource>
</texts>
